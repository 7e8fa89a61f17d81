#include "screens/ending_screen.h"

void EndingScreenSetup() {}
int32_t EndingScreenFrame() { return 2; }
void EndingScreenTeardown() {}
