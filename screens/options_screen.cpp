#include "screens/options_screen.h"

void OptionsScreenSetup() {}
int32_t OptionsScreenFrame() { return 1; }
void OptionsScreenTeardown() {}
