// The SUB GAME ending: the commander's words over a picture, in pages of three typed lines, and
// the flags that decide whether the run goes on to the second loop.
#pragma once
#include <cstdint>
#include <string>

#include "screens/typed_text.h"

enum EndingStateId : int32_t {
    EndingWipeIn = 0,
    EndingPages = 1,
    EndingWipeOut = 2,
};

// Which of the commander's three texts the ending speaks.
enum EndingTextId : int32_t {
    EndingTextSecondLoop = 0,  // stage 30 cleared
    EndingTextInvitation = 1,  // first loop cleared with two or more lives and no continue
    EndingTextPlain = 2,       // any other first loop
    EndingTextCount = 3,
};

extern int32_t EndingState;
// The page on screen, 0 to 4.
extern int32_t EndingPage;
// Bytes of the page typed so far, 0 to 200.
extern int32_t EndingTyped;
// -1 while the page is being typed, then 0 to 59: the next-page marker shows while below 30.
extern int32_t EndingBlink;

// Six pages of three lines in CP932; page p is lines 3p to 3p + 2.
constexpr int32_t EndingLineCount = 18;
constexpr int32_t EndingLineMaxBytes = 52;
// The lines start at x 20 and must end inside the picture's text box, 20 pixels from the right.
constexpr int32_t EndingLineX = 20;
constexpr int32_t EndingLineMaxWidth = 620 - EndingLineX;
// Lines of one text: five pages of three.
constexpr int32_t EndingTextLines = 15;
extern std::string EndingLines[EndingLineCount];

constexpr int32_t EndingTileCount = 24;
extern int32_t EndingTiles[EndingTileCount];
extern int32_t EndingPicture;

// The text for the end of `stage` with `invited` (SecondLoopInvited).
int32_t EndingTextFor(int32_t stage, uint8_t invited);
// How many pages a text has (5, or 3 for the invitation).
int32_t EndingPageCount(int32_t text);
// A line of a text as written (UTF-8), line 0 to 14.
const char* EndingTextLine(int32_t text, int32_t line);

void EndingScreenSetup();
// 0 stay; 1 after the first loop's texts, 2 after the second loop's ending; given on the frame in
// which the wipe-out ends.
int32_t EndingScreenFrame();
// Deletes the ending's pictures.
void EndingScreenTeardown();
