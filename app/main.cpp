#include "app/scene_loop.h"
#include "platform/system.h"

// The game ends as its rules say in every case; a game that could not start tells a launcher so.
// The data folder is held before anything is read or written there.
int main() {
    if (!SystemHoldDataFolder()) return 1;
    WinMain(nullptr, nullptr, nullptr, 0);
    return SystemStartFailed() ? 1 : 0;
}
