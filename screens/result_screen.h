// The result screen after a cleared stage.
#pragma once
#include <cstdint>

void ResultScreenSetup();
int32_t ResultScreenFrame();
void ResultScreenTeardown();
