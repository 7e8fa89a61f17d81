// Start-up shared by the game benchmarks.
#pragma once
#include <filesystem>

#include "app/connect_layers.h"
#include "core/sound_table.h"
#include "platform/headless.h"
#include "platform/system.h"

// The platform headless, the runtime folder current and the sound effects loaded, once a run.
inline void StartBenchPlatform() {
    static bool started = false;
    if (started) return;
    HeadlessEnable(true);
    ConnectLayers();
    SystemInit();
    std::filesystem::current_path(TRENOVA_GAME_DIR);
    LoadSounds();
    started = true;
}
