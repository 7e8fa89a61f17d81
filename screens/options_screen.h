// Options: keys, pad buttons, screen and text mode, erasing the save.
#pragma once
#include <cstdint>

void OptionsScreenSetup();
int32_t OptionsScreenFrame();
void OptionsScreenTeardown();
