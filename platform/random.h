// The MT19937 generator that the seeded enemy patterns depend on.
#pragma once
#include <cstdint>

int32_t RandomSeed(int32_t seed);
// 0..max inclusive: the high 32 bits of the next output times max + 1.
int32_t RandomUpTo(int32_t max);

// A fingerprint of where the generator stands (its next outputs), without drawing from it.
uint64_t RandomStateHash();
