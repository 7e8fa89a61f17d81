// The SUB GAME's player select: A-TYPE or B-TYPE, each presented by its operator, whose three
// lines are typed out; PAUSE held while deciding chooses the special ship.
#pragma once
#include <cstdint>
#include <string>

#include "screens/typed_text.h"

enum PlayerSelectStateId : int32_t {
    PlayerSelectWipeIn = 0,
    PlayerSelectChoosing = 1,
    PlayerSelectDecided = 2,    // wipe-out, then the SUB GAME starts
    PlayerSelectCancelled = 3,  // wipe-out, then back to the main menu
};

extern int32_t PlayerSelectState;
// 0 A-TYPE, 1 B-TYPE.
extern int32_t PlayerSelectCursor;
// 0 to 31, one a frame.
extern int32_t PlayerSelectBlink;
// Bytes of the operator's lines typed so far, 0 to 200.
extern int32_t PlayerSelectTyped;

// Three lines for each operator: 0 to 2 Pell (A-TYPE), 3 to 5 Orin (B-TYPE), in CP932.
constexpr int32_t PlayerSelectLineCount = 6;
extern std::string PlayerSelectLines[PlayerSelectLineCount];

constexpr int32_t PlayerSelectFaceCount = 48;
extern int32_t PlayerSelectFaces[PlayerSelectFaceCount];
extern int32_t PlayerSelectTiles[6];
extern int32_t PlayerSelectShips[6];
extern int32_t PlayerSelectArrows[2];
extern int32_t SpecialShipBanner[2];
extern int32_t PlayerSelectPicture;

void PlayerSelectSetup();
// 0 stay; 1 start the SUB GAME (CurrentStage is 25); 2 back to the main menu. Given on the frame
// in which the wipe-out ends.
int32_t PlayerSelectFrame();
// Deletes every picture of the screen and stops the song.
void PlayerSelectTeardown();
