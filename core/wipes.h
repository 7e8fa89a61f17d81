// The two 35-frame screen wipes every screen uses.
#pragma once
#include <cstdint>

constexpr int32_t WipeFrames = 35;

extern int32_t WipeInTimer;
extern int32_t WipeOutTimer;
extern int32_t WipeInPicture;
extern int32_t WipeOutPicture;

void LoadWipePictures();
void DrawWipeIn();
void DrawWipeOut();

// The protocol every screen follows. In its wipe-in state a screen calls StepWipeIn at the start
// of each frame: it counts the frame and, on the 35th, sets both timers to 0 and returns true, and
// the screen enters its next state in that same frame; until then the screen draws DrawWipeIn
// over everything. In its wipe-out state it calls StepWipeOut after drawing: it draws the wipe-out
// at the current timer, counts the frame and, on the 35th, sets both timers to 0 and returns
// true, and the screen returns its result.
bool StepWipeIn();
bool StepWipeOut();
