// Start-up, shutdown and the message pump of the game kit.
#pragma once
#include <cstdint>

// One game per data folder (the working folder): each game writes its whole record, so a second
// one would undo what the first kept. Holds play.lock there, the lock tools/play.sh takes and
// hands on to the game it starts, until the process ends. False, said in one line on stderr, when
// another game or a start of tools/play.sh holds the folder, or when the lock cannot be had on a
// folder the game could write to. A folder it cannot write to, or whose disk has no room for one
// more file, where no lock file can be opened, is played unlocked: nothing a second game did there
// could be kept. Only the real game's start calls it; tests and tools run the game in their own
// folders, many times over.
bool SystemHoldDataFolder();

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
