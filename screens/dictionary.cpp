#include "screens/dictionary.h"

void DictionarySetup() {}
int32_t DictionaryFrame() { return 1; }
void DictionaryTeardown() {}
