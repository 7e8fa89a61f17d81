// The dictionary of characters and enemies.
#pragma once
#include <cstdint>

void DictionarySetup();
int32_t DictionaryFrame();
void DictionaryTeardown();
