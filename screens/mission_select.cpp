#include "screens/mission_select.h"

void MissionSelectSetup() {}
int32_t MissionSelectFrame() { return 2; }
void MissionSelectTeardown() {}
