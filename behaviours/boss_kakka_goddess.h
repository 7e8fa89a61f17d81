// Kakka Goddess: the stages of the fight, kept in BossParts[1].work2, with the completed cycles
// of the current form in BossParts[1].work0 and the pose the drawing shows in BossParts[1].work1.
#pragma once
#include <cstdint>

enum KakkaStage : int32_t {
    KakkaEntry = 0,
    KakkaFirstForm = 1,
    KakkaTransformation = 2,
    KakkaSecondForm = 3,
    KakkaDash = 4,
    KakkaLastStand = 5,
};
