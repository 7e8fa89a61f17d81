// Rival prototype fighters. Until a behaviour is written, its unit flies on its velocity.
#include "behaviours/behaviours.h"

void UpdatePeaceMaker(int32_t) {}
void UpdatePeaceMakerOption(int32_t) {}
void UpdatePeaceBringer(int32_t) {}
void UpdatePeaceBringerOption(int32_t) {}
