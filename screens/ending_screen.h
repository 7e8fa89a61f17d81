// The SUB GAME ending.
#pragma once
#include <cstdint>

void EndingScreenSetup();
int32_t EndingScreenFrame();
void EndingScreenTeardown();
