/*
 * Runs the player select screen. PlayerSelectSetup loads the pictures, fills the operator lines
 * and starts the song. PlayerSelectFrame is then called once a frame until it returns nonzero, and
 * PlayerSelectTeardown releases the pictures. Each frame steps the wipe-in, reads at most one
 * action while choosing, advances the blink and typing counters and draws. After DECIDE or CANCEL
 * it waits for the wipe-out to end before reporting. The screen's state lives in these globals,
 * and ChosenShip and SpecialShip are written here.
 */
#include "screens/player_select.h"

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/screen_pictures.h"

int32_t PlayerSelectState = PlayerSelectWipeIn;
int32_t PlayerSelectCursor = 0;
int32_t PlayerSelectBlink = 0;
// Counts up one a frame from the end of the wipe-in, stopping at TypedMaxBytes; ChooseShip sets it
// back to 0.
int32_t PlayerSelectTyped = 0;
std::string PlayerSelectLines[PlayerSelectLineCount];

int32_t PlayerSelectFaces[PlayerSelectFaceCount];
int32_t PlayerSelectTiles[6];
int32_t PlayerSelectShips[6];
int32_t PlayerSelectArrows[2];
int32_t SpecialShipBanner[2];
// -1 until PlayerSelectSetup loads it; teardown sets it back to -1 through DeleteScreenPictures.
int32_t PlayerSelectPicture = -1;

namespace {

// Written into CurrentStage only when the wipe-out after DECIDE ends.
constexpr int32_t FirstSubGameStage = 25;
// PlayerSelectBlink wraps at this value; the drawing uses it mod 16 for the scroll, mod 8 for the
// flicker and below 16 for the arrow, so the arrow shows for half of each cycle.
constexpr int32_t BlinkPeriod = 32;

// Pell speaks for A-TYPE, Orin for B-TYPE.
constexpr const char* OperatorLinesUtf8[PlayerSelectLineCount] = {
    "A-TypeオペレーターのPellだよ！",
    "A-Typeは移動速度が速いんだ！",
    "しっかりナビするから頑張って行こ！",
    "B-TypeオペレーターのOrinです",
    "B-Typeは広範囲の攻撃を得意としています",
    "どうかよろしくお願いします",
};
// Filled from OperatorLinesUtf8 by the first setup that finds entry 0 empty, and copied into
// PlayerSelectLines on every setup.
std::string OperatorLinesCp932[PlayerSelectLineCount];

// Where each ship stands; its lit tile, then the two tiles it flickers between while not chosen.
struct ShipPlace {
    int32_t x, y;
    int32_t lit, dimFirst;
};
// A-TYPE stands at (142, 186) with lit tile 0 and flickers between tiles 1 and 2; B-TYPE stands at
// (496, 128) with lit tile 3 and flickers between 4 and 5.
constexpr ShipPlace ShipPlaces[2] = {{142, 186, 0, 1}, {496, 128, 3, 4}};
constexpr int32_t FaceFrame = 3;
// Indexed by the cursor: face 4 for A-TYPE and 8 for B-TYPE; FaceFrame is drawn over it.
constexpr int32_t OperatorFaces[2] = {4, 8};

// Sets the cursor and ChosenShip together, so the two stay equal.
void ChooseShip(int32_t ship) {
    PlayerSelectCursor = ship;
    ChosenShip = ship;
    // The other operator starts her lines from the beginning.
    PlayerSelectTyped = 0;
    PlaySoundEntry(SoundCursor);
}

// One action a frame: CANCEL, then DECIDE, then Left, then Right.
void ReadChoice() {
    if (ButtonPressed(ButtonCancel)) {
        PlaySoundEntry(SoundRefuse);
        PlayerSelectState = PlayerSelectCancelled;
        return;
    }
    if (ButtonPressed(ButtonDecide)) {
        // SpecialShip keeps the frame before's reading: PAUSE must be held before DECIDE.
        PlaySoundEntry(SoundDecide);
        PlayerSelectState = PlayerSelectDecided;
        return;
    }
    // Left acts only from B-TYPE and Right only from A-TYPE, so a press toward the side already
    // chosen plays no sound and keeps the typing going.
    if (ButtonPressed(ButtonLeft)) {
        if (PlayerSelectCursor == 1) ChooseShip(0);
    } else if (ButtonPressed(ButtonRight)) {
        if (PlayerSelectCursor == 0) ChooseShip(1);
    }
    // Written on every frame without CANCEL or DECIDE, including frames with Left or Right.
    SpecialShip = ButtonHeld(ButtonPause) ? 1 : 0;
}

void DrawPlayerSelect() {
    // For example, at blink 15 the ground rows sit 30 pixels lower than at 0 and the pattern 60
    // lower. The wrap back to 0 therefore moves exactly one row spacing (32 and 64) and looks
    // continuous.
    const int32_t b = PlayerSelectBlink % 16;
    // The ground moves down 2 pixels a frame, the pattern 4.
    for (int32_t r = 0; r <= 224; r += 16) {
        for (int32_t x = 16; x <= 624; x += 32) DrawScreenPicture(PlayerSelectTiles[0], x, 2 * (r + b) - 16);
    }
    for (int32_t x = 48; x <= 624; x += 64) {
        for (int32_t r = 0; r <= 112; r += 16) {
            DrawScreenPicture(PlayerSelectTiles[2], x, 4 * (r + b) - 48);
            DrawScreenPicture(PlayerSelectTiles[3], x - 32, 4 * (r + b) - 16);
            DrawScreenPicture(PlayerSelectTiles[4], x, 4 * (r + b) - 16);
        }
    }
    // The screen's main picture goes over the ground and under the ships.
    DrawScreenPicture(PlayerSelectPicture, 320, 240);

    const bool flickerFirst = PlayerSelectBlink % 8 < 4;
    for (int32_t ship = 0; ship < 2; ++ship) {
        const ShipPlace& place = ShipPlaces[ship];
        // For example, with A-TYPE chosen and blink 5, 5 % 8 is not below 4, so B-TYPE draws tile
        // 4 + 1 = 5.
        const int32_t tile = ship == PlayerSelectCursor ? place.lit : place.dimFirst + (flickerFirst ? 0 : 1);
        DrawScreenPicture(PlayerSelectShips[tile], place.x, place.y);
    }
    if (PlayerSelectBlink < 16) {
        DrawScreenPicture(PlayerSelectArrows[PlayerSelectCursor], 320, 160);
        // With A-TYPE chosen, its lit ship is drawn once more after the arrow.
        const ShipPlace& shipA = ShipPlaces[0];
        if (PlayerSelectCursor == 0) DrawScreenPicture(PlayerSelectShips[shipA.lit], shipA.x, shipA.y);
    }
    // Reads the live PAUSE button rather than SpecialShip, and alternates the banner's two tiles
    // in step with the ship flicker.
    if (ButtonHeld(ButtonPause)) DrawScreenPicture(SpecialShipBanner[flickerFirst ? 0 : 1], 320, 48);

    // Each operator's lines start at TypedLineCount times the cursor, which is 3 for B-TYPE with
    // three lines each.
    DrawTypedLines(&PlayerSelectLines[TypedLineCount * PlayerSelectCursor], PlayerSelectTyped, 20, 356);
    DrawScreenPicture(PlayerSelectFaces[OperatorFaces[PlayerSelectCursor]], 560, 400);
    // The frame is drawn after the face, so it sits on top.
    DrawScreenPicture(PlayerSelectFaces[FaceFrame], 560, 400);

    if (PlayerSelectState == PlayerSelectWipeIn) DrawWipeIn();
}

}  // namespace

// Also resets the cursor, ChosenShip and the counters, so each visit starts on A-TYPE with the
// wipe-in.
void PlayerSelectSetup() {
    LoadPictureTiles(PictureFace, PlayerSelectFaces);
    LoadPictureTiles(PictureMenutile, PlayerSelectTiles);
    LoadPictureTiles(PictureMenutype, PlayerSelectShips);
    LoadPictureTiles(PicturePlayerSelectArrow, PlayerSelectArrows);
    LoadPictureTiles(PicturePlayerSelectStrong, SpecialShipBanner);
    PlayerSelectPicture = LoadPicture(PicturePlayerSelect);
    PlayerSelectBlink = 0;
    PlayerSelectState = PlayerSelectWipeIn;
    PlayerSelectCursor = 0;
    PlayerSelectTyped = 0;
    ChosenShip = 0;
    if (OperatorLinesCp932[0].empty()) {
        for (int32_t i = 0; i < PlayerSelectLineCount; ++i) OperatorLinesCp932[i] = Cp932FromUtf8(OperatorLinesUtf8[i]);
    }
    for (int32_t i = 0; i < PlayerSelectLineCount; ++i) PlayerSelectLines[i] = OperatorLinesCp932[i];
    PlaySong(SongPlayerSelect);
}

int32_t PlayerSelectFrame() {
    // The choice is read in the very frame in which the wipe-in ends.
    if (PlayerSelectState == PlayerSelectWipeIn && StepWipeIn()) PlayerSelectState = PlayerSelectChoosing;
    if (PlayerSelectState == PlayerSelectChoosing) ReadChoice();
    // Advances in every state, so the flicker and scroll keep moving through both wipes.
    PlayerSelectBlink = (PlayerSelectBlink + 1) % BlinkPeriod;
    // The operator goes on talking through the wipe-out.
    if (PlayerSelectState != PlayerSelectWipeIn && PlayerSelectTyped < TypedMaxBytes) ++PlayerSelectTyped;

    DrawPlayerSelect();

    if (PlayerSelectState == PlayerSelectDecided || PlayerSelectState == PlayerSelectCancelled) {
        // Returns 0 until the wipe-out ends. On that frame CANCEL returns 2 without touching
        // CurrentStage, while DECIDE sets the stage first and returns 1.
        if (!StepWipeOut()) return 0;
        if (PlayerSelectState == PlayerSelectCancelled) return 2;
        CurrentStage = FirstSubGameStage;
        return 1;
    }
    return 0;
}

// Every handle array is left at -1.
void PlayerSelectTeardown() {
    DeleteScreenPictures(PlayerSelectFaces);
    DeleteScreenPictures(PlayerSelectTiles);
    DeleteScreenPictures(PlayerSelectShips);
    DeleteScreenPictures(PlayerSelectArrows);
    DeleteScreenPictures(SpecialShipBanner);
    DeleteScreenPictures(&PlayerSelectPicture, 1);
    StopSong();
}
