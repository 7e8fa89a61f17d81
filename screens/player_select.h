// The SUB GAME's player select.
#pragma once
#include <cstdint>

void PlayerSelectSetup();
int32_t PlayerSelectFrame();
void PlayerSelectTeardown();
