// Start-up, shutdown and the message pump of the game kit.
#pragma once
#include <cstdint>

void SystemSetLogOutput(int32_t enabled);
void SystemSetRunInBackground(int32_t enabled);
// 1 windowed, 0 full screen; only recorded, applied by SystemInit.
void ChangeWindowMode(int32_t windowed);
// Opens the window (or the headless surface), audio and fonts. 0 on success.
int32_t SystemInit();
// True once SystemInit could not open the display, the window or its renderer: the game then
// ends at its first present, and the process says by its exit status that it did not start.
bool SystemStartFailed();
// Handles window and device events; non-zero once the window was closed.
int32_t SystemProcessMessages();
int32_t SystemEnd();
