// The game window: title, icon and native handle.
#pragma once
#include <cstdint>

// Title in CP932 bytes, as every text inside the game.
void WindowSetTitle(const char* cp932Title);
// The game's icon; 103 is the only icon it has (the manifest's PictureIcon).
void WindowSetIcon(int32_t iconId);
// The native window (an SDL_Window*), or nullptr when there is none.
void* WindowGetHandle();
