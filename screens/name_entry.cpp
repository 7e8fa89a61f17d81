#include "screens/name_entry.h"

void NameEntrySetup() {}
int32_t NameEntryFrame() { return 1; }
void NameEntryTeardown() {}
