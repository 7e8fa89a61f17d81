// The mission select.
#pragma once
#include <cstdint>

void MissionSelectSetup();
int32_t MissionSelectFrame();
void MissionSelectTeardown();
