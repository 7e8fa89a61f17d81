// Name entry for the SUB GAME ranking.
#pragma once
#include <cstdint>

void NameEntrySetup();
int32_t NameEntryFrame();
void NameEntryTeardown();
