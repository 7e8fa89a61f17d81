/*
 * Runs the SUB GAME ranking screen. RankingViewSetup loads the tiles and icons and stops the song.
 * RankingViewFrame, called each frame, steps the wipe-in, starts a wipe-out on DECIDE or CANCEL,
 * advances the border gap and draws, returning 1 when the wipe-out ends. RankingViewTeardown
 * releases the pictures.
 */
#include "screens/ranking_view.h"

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/save_record.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "screens/glyph_text.h"
#include "screens/screen_pictures.h"

RankingViewRecord RankingViewState = {};
int32_t RankingTiles[RankingTileCount];
int32_t RankingStockIcons[RankingStockIconCount];

namespace {

// The gap exists only for blink 0 to 19, so during 40 of every 60 frames all border lines are
// whole.
constexpr int32_t BlinkPeriod = 60;
// Screen y of the three horizontal border lines.
constexpr int32_t BorderRows[] = {16, 80, 432};

void DrawRankingView() {
    DrawRankingGround(RankingTiles);
    DrawRankingBorders(RankingTiles, RankingViewState.blink, BorderRows, 3);
    DrawGlyphText("SUB GAME RANKING", 52, 24);
    for (int32_t row = 0; row < RankingRows; ++row) {
        // Half-scale like DrawRankingRow's y: row 0 at 56, row 9 at 200.
        const int32_t y = 56 + 16 * row;
        // "1." to "9." stand one glyph in, where "10." starts with its "1".
        const char* place = RankingPlaceLabel(row + 1);
        // For example, " 3." is drawn as "3." at 60, while "10." is drawn whole at 52.
        if (place[0] == ' ') {
            DrawGlyphText(place + 1, 60, y);
        } else {
            DrawGlyphText(place, 52, y);
        }
        DrawSavedRankingRow(y, row, RankingStockIcons);
    }
}

}  // namespace

void RankingViewSetup() {
    LoadPictureTiles(PictureRankingtile, RankingTiles);
    LoadPictureTiles(PictureStock, RankingStockIcons);
    RankingViewState.state = RankingViewWipeIn;
    RankingViewState.blink = 0;
    StopSong();
}

int32_t RankingViewFrame() {
    // A press in the frame the wipe-in ends already leaves; one held from before does not.
    if (RankingViewState.state == RankingViewWipeIn && StepWipeIn()) RankingViewState.state = RankingViewShowing;
    if (RankingViewState.state == RankingViewShowing && (ButtonPressed(ButtonDecide) || ButtonPressed(ButtonCancel))) {
        PlaySoundEntry(SoundRefuse);
        RankingViewState.state = RankingViewWipeOut;
    }
    // Advances in every state, so the gap keeps moving during both wipes.
    RankingViewState.blink = (RankingViewState.blink + 1) % BlinkPeriod;

    DrawRankingView();

    // The wipe-in is drawn over the finished ranking.
    if (RankingViewState.state == RankingViewWipeIn) DrawWipeIn();
    // RankingViewDone is set only here, and no branch acts on it, so later calls return 0.
    if (RankingViewState.state == RankingViewWipeOut && StepWipeOut()) {
        RankingViewState.state = RankingViewDone;
        return 1;
    }
    return 0;
}

void RankingViewTeardown() {
    DeleteScreenPictures(RankingTiles);
    DeleteScreenPictures(RankingStockIcons);
}
