#include "screens/result_screen.h"

void ResultScreenSetup() {}
int32_t ResultScreenFrame() { return 1; }
void ResultScreenTeardown() {}
