// The game's 14 songs as composer plans.
#pragma once
#include <cstdint>
#include <string>

#include "tools/assetgen/midi_arrange.h"

extern const SongPlan SongPlans[];
extern const int32_t SongPlanCount;

// The plan whose file is `file` ("music/<name>.mid"), or nullptr.
const SongPlan* FindSongPlan(const std::string& file);
