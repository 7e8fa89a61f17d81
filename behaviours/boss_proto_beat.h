// Proto Beat: its phases, kept in BossBody.work0.
#pragma once
#include <cstdint>

enum ProtoBeatPhase : int32_t {
    ProtoBeatEntry = 0,
    ProtoBeatFighter = 1,
    ProtoBeatChange = 2,
    ProtoBeatBee = 3,
};
