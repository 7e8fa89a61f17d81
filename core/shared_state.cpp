/*
 * Defines the shared scene state; each value starts at zero until code elsewhere sets it.
 */
#include "core/shared_state.h"

int32_t CurrentStage = 0;
int32_t CarriedScore = 0;
int32_t ChosenShip = 0;
int32_t RememberedShip = 0;
uint8_t SpecialShip = 0;
int32_t DemoPlayback = 0;
uint8_t SubGameCleared = 0;
uint8_t SecondLoopCleared = 0;
uint8_t SecondLoopInvited = 0;
