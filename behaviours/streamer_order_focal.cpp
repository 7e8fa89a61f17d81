// Streamer, Imperial Order and Alsea Focal. Until a behaviour is written, its unit flies on its velocity.
#include "behaviours/behaviours.h"

void UpdateStreamer(int32_t) {}
void UpdateImperialOrder(int32_t) {}
void UpdateAlseaFocal(int32_t) {}
