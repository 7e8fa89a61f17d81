#include "screens/player_select.h"

void PlayerSelectSetup() {}
int32_t PlayerSelectFrame() { return 2; }
void PlayerSelectTeardown() {}
