// Large aircraft. Until a behaviour is written, its unit flies on its velocity.
#include "behaviours/behaviours.h"

void UpdateLongLongAngela(int32_t) {}
void UpdateFermOrca(int32_t) {}
void UpdateFermOrcaSecondForm(int32_t) {}
