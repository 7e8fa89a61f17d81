/*
 * Holds the frame counters and pictures of the two screen wipes, draws each wipe as a column of
 * doubled pictures whose x follows its timer, and steps the timers. StepWipeOut draws before it
 * counts, while StepWipeIn only counts. Whichever step finishes zeroes both timers, so the next
 * wipe of either kind starts from frame 0.
 */
#include "core/wipes.h"

#include "core/pictures.h"
#include "platform/graphics.h"

int32_t WipeInTimer;
int32_t WipeOutTimer;
int32_t WipeInPicture;
int32_t WipeOutPicture;

namespace {

// The wipe is a column of 15 pictures, 32 pixels apart, sliding 32 pixels a frame.
constexpr int32_t WipeRows = 15;

void DrawWipeColumn(int32_t x, int32_t picture) {
    for (int32_t row = 0; row < WipeRows; row++) {
        GraphicsDrawScaledRotated(x, 16 + 32 * row, 2.0, 0.0, picture, 1, 0);
    }
}

}  // namespace

void LoadWipePictures() {
    WipeInPicture = LoadPicture(PictureFadein);
    WipeOutPicture = LoadPicture(PictureFadeout);
}

// Timer 0 puts the column at x 542, and each frame moves it 32 to the left, so at timer 34 it
// stands at -546.
void DrawWipeIn() { DrawWipeColumn(542 - 32 * WipeInTimer, WipeInPicture); }

// Timer 0 puts the column at x 1184 (37 x 32), and it moves left 32 a frame until it reaches 96 at
// timer 34.
void DrawWipeOut() { DrawWipeColumn(32 * (37 - WipeOutTimer), WipeOutPicture); }

bool StepWipeIn() {
    WipeInTimer++;
    if (WipeInTimer < WipeFrames) return false;
    WipeInTimer = 0;
    WipeOutTimer = 0;
    return true;
}

bool StepWipeOut() {
    DrawWipeOut();
    WipeOutTimer++;
    if (WipeOutTimer < WipeFrames) return false;
    WipeInTimer = 0;
    WipeOutTimer = 0;
    return true;
}
