// Points the hooks of the lower folders at the code above them that they call.
#pragma once

// Before the first frame: GameStart calls it, and so does every test fixture and tool that runs
// the engine without GameStart. Calling it again changes nothing.
void ConnectLayers();
