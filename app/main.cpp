#include "app/scene_loop.h"
#include "platform/system.h"

// The game ends as its rules say in every case; a game that could not start tells a launcher so.
int main() {
    WinMain(nullptr, nullptr, nullptr, 0);
    return SystemStartFailed() ? 1 : 0;
}
