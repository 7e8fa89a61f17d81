// Dogaku battery. Until a behaviour is written, its unit flies on its velocity.
#include "behaviours/behaviours.h"

void UpdateDogaku(int32_t) {}
void UpdateDogakuPod(int32_t) {}
void UpdateDogakuOrb(int32_t) {}
