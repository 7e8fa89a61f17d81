// The replay pilot's autopilot: from the field as it stands before an update frame, the input
// byte of that frame. It dodges the bullets and bodies it sees coming over the next frames, keeps
// under an enemy to shoot it, turns the laser on big targets, picks up items and bombs only when
// no move escapes a hit.
#pragma once
#include <cstdint>

// How the retry loop steers one frame: favour a direction (1..8 clockwise from up, 0 none) by a
// strength measured against the autopilot's own costs, or launch a bomb when one is in stock.
struct Nudge {
    int32_t direction = 0;
    double strength = 0.0;
    bool bomb = false;
};
constexpr int32_t NudgeDirections = 8;

// The missions whose conditions the autopilot and the search both mind: mission 12 wants every
// enemy at full value, mission 19 one of its three ArkSoldiers left alive, mission 20 a score that
// only the aura reaches.
constexpr int32_t FullValueMission = 12;
constexpr int32_t SparingMission = 19;
constexpr int32_t AuraMission = 20;

// A new flight: forgets the target and what the enemies did in the previous frame.
void ResetAutopilot();

// The input byte (ReplayBit flags) of the coming update frame.
uint8_t ChooseInput(const Nudge& nudge);
