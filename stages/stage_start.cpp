#include "stages/stage_start.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "core/data_file.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "engine/background.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/random.h"
#include "stages/play_state.h"

namespace {

constexpr int32_t A = ShipTypeA;
constexpr int32_t B = ShipTypeB;
constexpr int32_t Chosen = ShipChosen;
constexpr int32_t Carried = StockCarried;
constexpr int32_t None = NoDictionaryMark;
// The missions whose scripts place RootBlocks show that entry from the start.
constexpr int32_t RootBlocksEntry = 53;
// The dummy system that flies the replays.
constexpr int32_t DemoPilotEntry = 6;
// Out of reach of a mission's scoring: no score extend.
constexpr int32_t NoExtend = 999999;

}  // namespace

const MissionSetupRow MissionSetup[LastStage + 1] = {
    // stage   ship    lives    bombs    extend 1  extend 2  scroll layout song     dictionary mark
    /*  0 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 0, SongNovice,   None},
    /*  1 */ {Chosen, 2,       3,       NoExtend, NoExtend, 1.0, 0, SongNovice,   None},
    /*  2 */ {A,      2,       3,       NoExtend, NoExtend, 3.0, 4, SongNovice,   RootBlocksEntry},
    /*  3 */ {B,      2,       3,       NoExtend, NoExtend, 3.0, 4, SongNovice,   RootBlocksEntry},
    /*  4 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 0, SongNovice,   None},
    /*  5 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 0, SongNovice,   None},
    /*  6 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 0, SongNovice,   None},
    /*  7 */ {Chosen, 0,       1,       NoExtend, NoExtend, 2.0, 4, SongNovice,   None},
    /*  8 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 0, SongNovice,   RootBlocksEntry},
    /*  9 */ {A,      0,       1,       NoExtend, NoExtend, 2.0, 1, SongMiddle,   None},
    /* 10 */ {B,      0,       1,       NoExtend, NoExtend, 2.0, 1, SongMiddle,   None},
    /* 11 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 1, SongMiddle,   None},
    /* 12 */ {Chosen, 0,       1,       NoExtend, NoExtend, 1.0, 1, SongMiddle,   None},
    /* 13 */ {Chosen, 0,       1,       NoExtend, NoExtend, 1.0, 1, SongMiddle,   None},
    /* 14 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 1, SongMiddle,   None},
    /* 15 */ {Chosen, 0,       1,       NoExtend, NoExtend, 1.0, 5, SongMiddle,   None},
    /* 16 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 1, SongMiddle,   None},
    /* 17 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 2, SongAdvanced, None},
    /* 18 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 2, SongAdvanced, None},
    /* 19 */ {Chosen, 0,       0,       NoExtend, NoExtend, 1.0, 2, SongAdvanced, None},
    /* 20 */ {Chosen, 0,       0,       105000,   NoExtend, 1.0, 2, SongAdvanced, None},
    /* 21 */ {Chosen, 0,       0,       60000,    NoExtend, 1.0, 2, SongAdvanced, None},
    /* 22 */ {Chosen, 1,       1,       NoExtend, NoExtend, 1.0, 2, SongAdvanced, None},
    /* 23 */ {Chosen, 0,       1,       NoExtend, NoExtend, 1.0, 2, SongAdvanced, None},
    /* 24 */ {Chosen, 0,       1,       160000,   NoExtend, 1.0, 2, SongAdvanced, None},
    /* 25 */ {Chosen, 2,       3,       300000,   1000000,  3.0, 4, SongSubGame1, None},
    /* 26 */ {Chosen, Carried, Carried, 300000,   1000000,  1.0, 1, SongSubGame2, None},
    /* 27 */ {Chosen, Carried, Carried, 300000,   1000000,  1.0, 2, SongSubGame3, None},
    /* 28 */ {Chosen, Carried, Carried, 300000,   1000000,  3.0, 4, SongSubGame1, None},
    /* 29 */ {Chosen, Carried, Carried, 300000,   1000000,  1.0, 1, SongSubGame2, None},
    /* 30 */ {Chosen, Carried, Carried, 300000,   1000000,  1.0, 2, SongSubGame3, None},
};

namespace {

// A replay is read whole into this buffer first and copied into ReplayBuffer only when it is sound,
// so a bad file never disturbs the replay held before.
uint8_t ReplayCheckBuffer[ReplayFileBytes];

// Reads "demo/stage<stage>.dat" into ReplayCheckBuffer; true when it is a replay the game can fly.
// A file longer than a replay is as unfit as a short one.
bool ReadReplayFile(int32_t stage) {
    char name[32];
    std::snprintf(name, sizeof name, "demo/stage%d.dat", static_cast<int>(stage));
    bool longer = false;
    const int32_t read = ReadDataFile(name, ReplayCheckBuffer, ReplayFileBytes, &longer);
    if (longer || read != ReplayFileBytes) return false;
    const int32_t ship = GetInt32(ReplayCheckBuffer + ReplayInputBytes);
    return ship == ShipTypeA || ship == ShipTypeB;
}

// The DEMO PLAY's replay; returns the ship it was recorded with. A replay flies as recorded only
// from the state it was recorded from: the ship's counters as a stage start leaves them (the
// play-state reset has done that) and the random generator as at start-up, which the bosses that
// draw without seeding it first (the Octroopers' exhaust) read as they find it. Whatever was
// played before, a DEMO PLAY starts from there.
int32_t StartReplay() {
    RandomSeed(static_cast<int32_t>(std::mt19937::default_seed));
    if (ReadReplayFile(CurrentStage)) std::memcpy(ReplayBuffer, ReplayCheckBuffer, ReplayFileBytes);
    ReplayCursor = 0;
    if (SaveData.dictionarySeen[DemoPilotEntry] == 0) DictionarySessionFlags[DemoPilotEntry] = 1;
    return GetInt32(ReplayBuffer + ReplayInputBytes);
}

}  // namespace

bool ReplayFileValid(int32_t stage) { return ReadReplayFile(stage); }

void StartStage() {
    ResetPlayState();

    int32_t ship = ChosenShip;
    if (DemoPlayback == 1) ship = StartReplay();

    const int32_t stage = CurrentStage >= 1 && CurrentStage <= LastStage ? CurrentStage : 0;
    const MissionSetupRow& row = MissionSetup[stage];
    if (row.dictionaryMark != NoDictionaryMark) DictionarySessionFlags[row.dictionaryMark] = 1;
    InitPlayerShip(row.ship == ShipChosen ? ship : row.ship, row.lives == StockCarried ? PlayerShip.lives : row.lives,
                   row.bombs == StockCarried ? PlayerShip.bombs : row.bombs);
    Score = CarriedScore;
    ExtendThresholds.first = row.extendFirst;
    ExtendThresholds.firstGiven = CarriedScore >= row.extendFirst ? 1 : 0;
    ExtendThresholds.second = row.extendSecond;
    ExtendThresholds.secondGiven = CarriedScore >= row.extendSecond ? 1 : 0;
    HorizontalScrollSpeed = 0.0;
    VerticalScrollSpeed = row.verticalScroll;
    BackgroundLayout = row.layout;
    PlaySong(row.song);
}
