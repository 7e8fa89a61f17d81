// The MT19937 generator behind every random choice of the game.
#include <random>

#include "platform/random.h"
#include "platform/sdl_internal.h"

static std::mt19937 Generator;

int32_t RandomSeed(int32_t seed) {
    Generator.seed(uint32_t(seed));
    return 0;
}

int32_t RandomUpTo(int32_t max) {
    uint64_t next = Generator();
    // Scales the 32-bit draw into 0..max inclusive by multiplying and shifting: with max 9, a draw
    // of 2^31 gives (2^31 × 10) >> 32 = 5.
    return int32_t((next * (uint64_t(max) + 1)) >> 32);
}

void RandomReset() { Generator = std::mt19937(); }

uint64_t RandomStateHash() {
    // Drawing from a copy keeps hashing from advancing the game's own sequence.
    std::mt19937 copy = Generator;
    uint64_t hash = 0;
    for (int i = 0; i < 4; ++i) {
        hash = (hash << 16) ^ (hash >> 48) ^ copy();
    }
    return hash;
}
