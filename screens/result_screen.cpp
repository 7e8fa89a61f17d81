#include "screens/result_screen.h"

#include <algorithm>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/graphics.h"
#include "screens/glyph_text.h"

ResultTallyRecord ResultTally = {};
int32_t ResultTiles[ResultTileCount];
int32_t ResultStockIcons[3];
int32_t ClearPictures[3];
int32_t StageClearPicture = -1;

namespace {

constexpr int32_t LastMission = 24;
constexpr int32_t BombBonus = 1000;
constexpr int32_t LifeBonus = 5000;

// How long each state lasts by itself, and the tally's and the blink's periods.
constexpr int32_t FrameBuildUpFrames = 60;
constexpr int32_t StageClearFrames = 160;
constexpr int32_t PanelSlideFrames = 65;
constexpr int32_t TallyStepFrames = 24;
constexpr int32_t BlinkFrames = 60;

enum ResultTile : int32_t {
    TilePanelFill = 0,
    TileLineLeft = 1,
    TileLineRight = 2,
    TileLineTop = 3,
    TileLineBottom = 4,
    TileBlockFirst = 5,
};
constexpr int32_t StockBomb = 0;
constexpr int32_t StockLifeA = 1;

// The result panel: 9 cells by 13 rows, 32 pixels apart.
constexpr int32_t PanelLeft = 48;
constexpr int32_t PanelRight = 304;
constexpr int32_t PanelTop = 48;
constexpr int32_t PanelRows = 13;
constexpr int32_t PanelFillAlpha = 160;
constexpr int32_t MaxLifeIcons = 5;
constexpr int32_t MaxBombIcons = 7;

enum PanelRow : int32_t {
    RowTopBorder = 0,
    RowResult = 1,
    RowRest = 3,
    RowLives = 4,
    RowBomb = 5,
    RowBombs = 6,
    RowFirstSeparator = 7,
    RowScoreCaption = 8,
    RowScore = 9,
    RowSecondSeparator = 10,
    RowNewRecord = 11,
    RowBottomBorder = 12,
};

bool SubGameStage() { return CurrentStage > LastMission; }

void DrawTile(int32_t handle, int32_t x, int32_t y, double scale = 2.0) {
    GraphicsDrawScaledRotated(x, y, scale, 0.0, handle, 1, 0);
}

PictureId StageClearFile(int32_t stage) {
    switch (stage) {
        case 25:
        case 28: return PictureStageClear1;
        case 26:
        case 29: return PictureStageClear2;
        case 27:
        case 30: return PictureStageClear3;
        default: return NoPicture;
    }
}

// The best of a mission goes up only for a strictly better score; a mission never cleared holds
// -1, so any score records.
void SettleMissionBest() {
    if (SubGameStage() || CurrentStage < 1) return;
    int32_t& best = SaveData.missionBest[CurrentStage - 1];
    if (ResultTally.score > best) {
        best = ResultTally.score;
        ResultTally.newRecord = 1;
    }
}

void AddToTally(int32_t points) {
    ResultTally.score += points;
    AddScore(points);
}

// AddScore alone decides an extend. A life the tally pays for is one it has actually given, so
// after a continue (which starts the score again from 0 with the extends already used up) no
// threshold crossed a second time is paid again. True only on the call that first finds the
// extend given.
bool ClaimExtend(int32_t& passed, int32_t given) {
    if (passed != 0 || given == 0) return false;
    passed = 1;
    return true;
}

void TallyExtendsGiven() {
    if (ClaimExtend(ResultTally.firstPassed, ExtendThresholds.firstGiven)) ResultTally.lives += 1;
    if (ClaimExtend(ResultTally.secondPassed, ExtendThresholds.secondGiven)) ResultTally.lives += 1;
}

void EndTally() {
    ResultTally.timer = 0;
    ResultTally.state = ResultWaiting;
    SettleMissionBest();
}

// One step of the tally: a bomb first, then a life, each with a coin.
void TallyStep() {
    if (ResultTally.bombs > 0) {
        AddToTally(BombBonus);
        ResultTally.bombs -= 1;
    } else if (ResultTally.lives > 0) {
        AddToTally(LifeBonus);
        ResultTally.lives -= 1;
    } else {
        EndTally();
        return;
    }
    PlaySoundEntry(SoundTally);
    TallyExtendsGiven();
}

// DECIDE pays the rest at once, to the same total as the step-by-step tally, without the coins.
void FinishTally() {
    AddToTally(ResultTally.lives * LifeBonus);
    AddToTally(ResultTally.bombs * BombBonus);
    if (ClaimExtend(ResultTally.firstPassed, ExtendThresholds.firstGiven)) AddToTally(LifeBonus);
    if (ClaimExtend(ResultTally.secondPassed, ExtendThresholds.secondGiven)) AddToTally(LifeBonus);
    ResultTally.bombs = 0;
    ResultTally.lives = 0;
    EndTally();
}

void BeginResult() {
    ResultTally.bombs = PlayerShip.bombs;
    ResultTally.lives = PlayerShip.lives;
    ResultTally.ship = PlayerShip.type;
    ResultTally.score = Score;
    // Extends already given during play are not tallied again.
    ResultTally.firstPassed = ExtendThresholds.firstGiven != 0 ? 1 : 0;
    ResultTally.secondPassed = ExtendThresholds.secondGiven != 0 ? 1 : 0;
    ResultTally.timer = 0;
    if (SubGameStage()) {
        PlaySong(SongResultSubGame);
        ResultTally.state = ResultStageClear;
    } else {
        PlaySong(SongResultMission);
        ResultTally.state = ResultFrameBuildUp;
    }
}

// A state that lasts `frames` frames, or until DECIDE.
void TimedState(int32_t frames, int32_t next) {
    ResultTally.timer += 1;
    if (ResultTally.timer >= frames || ButtonPressed(ButtonDecide)) {
        ResultTally.timer = 0;
        ResultTally.state = next;
    }
}

void UpdateTally() {
    if (ResultTally.timer == TallyStepFrames - 1) TallyStep();
    if (ResultTally.state == ResultTallying) {
        ResultTally.timer = (ResultTally.timer + 1) % TallyStepFrames;
        if (ButtonPressed(ButtonDecide)) FinishTally();
    } else {
        // The tally ran out in this frame: the wait has already counted it.
        ResultTally.timer = (ResultTally.timer + 1) % BlinkFrames;
    }
}

void UpdateWaiting() {
    if (ButtonPressed(ButtonDecide)) {
        PlaySoundEntry(SoundDecide);
        ResultTally.state = ResultLeaving;
    } else {
        ResultTally.timer = (ResultTally.timer + 1) % BlinkFrames;
    }
}

// The mission frame: two border rows grow from the left (t 0 to 19), four columns grow down
// (t 20 to 34), then the MISSION CLEAR block and the level's medal fade in (t 35 to 59).
void DrawMissionFrame(int32_t t, int32_t alpha) {
    const int32_t rowTiles = std::min(t + 1, 20);
    for (int32_t i = 0; i < rowTiles; ++i) {
        DrawTile(ResultTiles[TileLineBottom], 16 + 32 * i, 48);
        DrawTile(ResultTiles[TileLineTop], 16 + 32 * i, 336);
    }
    if (t < 20) return;
    const int32_t columnTiles = std::min(t - 19, 15);
    for (int32_t j = 0; j < columnTiles; ++j) {
        const int32_t y = 16 + 32 * j;
        DrawTile(ResultTiles[TileLineLeft], 176, y);
        DrawTile(ResultTiles[TileLineRight], 176, y);
        DrawTile(ResultTiles[TileLineRight], 336, y);
        DrawTile(ResultTiles[TileLineLeft], 624, y);
    }
    if (t < 35) return;
    GraphicsSetBlendMode(1, alpha);
    for (int32_t i = 0; i < 5; ++i) {
        DrawTile(ResultTiles[TileBlockFirst + i], 368 + 32 * i, 352);
        DrawTile(ResultTiles[TileBlockFirst + 5 + i], 368 + 32 * i, 384);
        DrawTile(ResultTiles[TileBlockFirst + 10 + i], 464 + 32 * i, 416);
        DrawTile(ResultTiles[TileBlockFirst + 15 + i], 464 + 32 * i, 448);
    }
    const int32_t level = std::clamp((CurrentStage - 1) / 8, 0, 2);
    DrawTile(ClearPictures[level], 480, 192);
    GraphicsSetBlendMode(0, 0);
}

// The SUB GAME's stage-clear picture: in from the right, across to the left, then it settles in
// the middle from twice its size.
void DrawStageClearFlight(int32_t t) {
    int32_t x = 320;
    int32_t y = 240;
    int32_t alpha = 0;
    double scale = 2.0;
    if (t < 64) {
        x = 640 - 6 * t;
        y = 4 * t;
        alpha = t <= 31 ? 8 * t : (64 - t) * 8;
    } else if (t < 128) {
        x = 6 * (t - 64);
        y = 4 * t - 224;
        alpha = t <= 95 ? 8 * t - 512 : (128 - t) * 8;
    } else {
        alpha = 8 * t - 1024;
        scale = 1.0 + (160 - t) / 32.0;
    }
    GraphicsSetBlendMode(1, std::min(alpha, 255));
    DrawTile(StageClearPicture, x, y, scale);
    GraphicsSetBlendMode(0, 0);
}

void DrawIcons(int32_t tile, int32_t count, int32_t most, int32_t y, int32_t dx) {
    for (int32_t i = 0; i < std::min(count, most); ++i) DrawTile(ResultStockIcons[tile], 272 - 32 * i + dx, y);
}

// One row of the panel shifted `dx` screen pixels from its place: the translucent fill, its
// border pieces and what it carries.
void DrawPanelRow(int32_t row, int32_t dx, bool sliding) {
    const int32_t y = PanelTop + 32 * row;
    GraphicsSetBlendMode(1, PanelFillAlpha);
    for (int32_t x = PanelLeft; x <= PanelRight; x += 32) DrawTile(ResultTiles[TilePanelFill], x + dx, y);
    GraphicsSetBlendMode(0, 0);
    DrawTile(ResultTiles[TileLineLeft], PanelLeft + dx, y);
    DrawTile(ResultTiles[TileLineRight], PanelRight + dx, y);
    int32_t line = -1;
    if (row == RowTopBorder || row == RowFirstSeparator || row == RowSecondSeparator) line = TileLineTop;
    if (row == RowBottomBorder) line = TileLineBottom;
    if (line >= 0) {
        for (int32_t x = PanelLeft; x <= PanelRight; x += 32) DrawTile(ResultTiles[line], x + dx, y);
    }
    const int32_t hx = dx / 2;
    switch (row) {
        case RowResult: DrawGlyphText("RESULT", 68 + hx, 40); break;
        case RowRest: DrawGlyphText("REST", 36 + hx, 72); break;
        case RowLives:
            DrawIcons(ResultTally.ship == ShipTypeA ? StockLifeA : StockLifeA + 1, ResultTally.lives, MaxLifeIcons,
                      y, dx);
            break;
        case RowBomb: DrawGlyphText("BOMB", 36 + hx, 104); break;
        case RowBombs: DrawIcons(StockBomb, ResultTally.bombs, MaxBombIcons, y, dx); break;
        case RowScoreCaption: DrawGlyphText("SCORE", 36 + hx, 152); break;
        case RowScore: DrawNumber(140 + hx, 168, ResultTally.score); break;
        case RowNewRecord:
            if (!sliding && ResultTally.newRecord == 1 && ResultTally.timer < 30) {
                DrawGlyphText("NEW RECORD!", 36, 200);
            }
            break;
        default: break;
    }
}

// Row k comes in from the left at timer 5k and is in its place 4 frames later.
void DrawSlidingPanel(int32_t t) {
    for (int32_t row = 0; row < PanelRows; ++row) {
        if (t < 5 * row) continue;
        const int32_t left = 64 * std::min(t - 5 * row, 4) - 208;
        DrawPanelRow(row, left - PanelLeft, true);
    }
}

void DrawResultScreen() {
    const int32_t state = ResultTally.state;
    if (state == ResultFirstFrame) return;
    if (SubGameStage()) {
        if (state == ResultStageClear) {
            DrawStageClearFlight(ResultTally.timer);
        } else {
            DrawTile(StageClearPicture, 320, 240, 1.0);
        }
    } else {
        if (state == ResultFrameBuildUp) {
            DrawMissionFrame(ResultTally.timer, 10 * ResultTally.timer - 350);
        } else {
            DrawMissionFrame(FrameBuildUpFrames - 1, 255);
        }
    }
    if (state == ResultPanelSlide) {
        DrawSlidingPanel(ResultTally.timer);
    } else if (state >= ResultTallying) {
        for (int32_t row = 0; row < PanelRows; ++row) DrawPanelRow(row, 0, false);
    }
}

}  // namespace

void ResultScreenSetup() {
    LoadPictureTiles(PictureResult, ResultTiles);
    LoadPictureTiles(PictureStock, ResultStockIcons);
    LoadPictureTiles(PictureClear, ClearPictures);
    const PictureId stageClear = StageClearFile(CurrentStage);
    StageClearPicture = stageClear != NoPicture ? LoadPicture(stageClear) : -1;
    ResultTally.state = ResultFirstFrame;
    ResultTally.timer = 0;
    ResultTally.newRecord = 0;
    ResultTally.firstPassed = 0;
    ResultTally.secondPassed = 0;
}

int32_t ResultScreenFrame() {
    // Each frame draws the state it starts in, then moves on.
    DrawResultScreen();
    switch (ResultTally.state) {
        case ResultFirstFrame: BeginResult(); break;
        case ResultFrameBuildUp: TimedState(FrameBuildUpFrames, ResultPanelSlide); break;
        case ResultStageClear: TimedState(StageClearFrames, ResultPanelSlide); break;
        case ResultPanelSlide: TimedState(PanelSlideFrames, ResultTallying); break;
        case ResultTallying: UpdateTally(); break;
        case ResultWaiting: UpdateWaiting(); break;
        default:
            if (StepWipeOut()) return SubGameStage() ? 2 : 1;
            break;
    }
    return 0;
}

void ResultScreenTeardown() {
    for (int32_t handle : ResultTiles) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : ClearPictures) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : ResultStockIcons) GraphicsDeleteHandle(handle, 0);
    GraphicsDeleteHandle(StageClearPicture, 0);
    WriteSaveRecord();
    StopSong();
}
