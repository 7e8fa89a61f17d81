#include "app/scene_loop.h"
#include "app/connect_layers.h"

#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/music.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
#include "screens/dictionary.h"
#include "screens/ending_screen.h"
#include "screens/glyph_text.h"
#include "screens/main_menu.h"
#include "screens/mission_select.h"
#include "screens/name_entry.h"
#include "screens/options_screen.h"
#include "screens/player_select.h"
#include "screens/ranking_view.h"
#include "screens/result_screen.h"

int32_t CurrentSceneId = SceneMainMenu;
int64_t FramesRun = 0;

SceneFrameFunction SceneFrames[SceneCount] = {
    MainMenuFrame,   MissionSelectFrame, PlayerSelectFrame, RankingViewFrame,  DictionaryFrame,
    OptionsScreenFrame, InGameFrame,     ResultScreenFrame, NameEntryFrame,    EndingScreenFrame,
};

namespace {

constexpr int32_t IconResource = 103;
constexpr int32_t FontSize = 24;
constexpr int32_t FontTypePlain = 0;
constexpr int32_t FontTypeAntiAliased = 2;
constexpr int32_t BackBuffer = -2;
constexpr int32_t LastMission = 24;
constexpr int32_t LastRankingRow = RankingRows - 1;

// The main menu's last item ends the program.
constexpr int32_t MainMenuExit = 6;
// ChangeScene's answer when the program ends.
constexpr int32_t SceneExit = -1;

int32_t EnterRankingView() {
    RankingViewSetup();
    return SceneRankingView;
}

int32_t EnterMainMenu() {
    MainMenuSetup();
    return SceneMainMenu;
}

int32_t EnterMissionSelect() {
    MissionSelectSetup();
    return SceneMissionSelect;
}

int32_t EndSubGameRun() {
    if (SubGameRunEntersNameEntry(Score, SaveData.rankingScore[LastRankingRow], SpecialShip)) {
        NameEntrySetup();
        return SceneNameEntry;
    }
    return EnterRankingView();
}

int32_t StartRun() {
    CarriedScore = 0;
    InGameSetup();
    return SceneInGame;
}

// The mission select and the player select start a stage (1) or go back to the menu (2).
int32_t LeaveSelectScreen(void (*teardown)(), int32_t code) {
    teardown();
    return code == 1 ? StartRun() : EnterMainMenu();
}

int32_t LeaveMainMenu(int32_t code) {
    MainMenuTeardown();
    switch (code) {
        case 1: return EnterMissionSelect();
        case 2: PlayerSelectSetup(); return ScenePlayerSelect;
        case 3: return EnterRankingView();
        case 4: DictionarySetup(); return SceneDictionary;
        case 5: OptionsScreenSetup(); return SceneOptionsScreen;
        default: return SceneExit;
    }
}

// Every way out of a stage first keeps the dictionary entries met in it, also after a quit or a
// DEMO PLAY.
int32_t LeaveInGame(int32_t code) {
    MergeDictionaryFlags();
    if (code == 3) {
        // The stage's pictures stay loaded under the result screen.
        ResultScreenSetup();
        return SceneResultScreen;
    }
    InGameTeardown();
    if (CurrentStage <= LastMission) return EnterMissionSelect();
    // A SUB GAME quit from the pause menu goes straight back to the menu, with no ranking.
    if (code == 1) {
        StopSong();
        return EnterMainMenu();
    }
    return EndSubGameRun();
}

int32_t LeaveResultScreen(int32_t code) {
    ResultScreenTeardown();
    InGameTeardown();
    if (code == 1) return EnterMissionSelect();
    if (CurrentStage == 27 || CurrentStage == 30) {
        EndingScreenSetup();
        return SceneEndingScreen;
    }
    // 25 goes on to 26, 26 to 27, 28 to 29 and 29 to 30.
    CurrentStage++;
    CarriedScore = Score;
    InGameSetupNext();
    return SceneInGame;
}

int32_t LeaveEnding(int32_t code) {
    EndingScreenTeardown();
    if (EndingStartsSecondLoop(code, PlayerShip.lives, Continued)) {
        CurrentStage = 28;
        CarriedScore = Score;
        SecondLoopCleared = 0;
        SubGameCleared = 0;
        InGameSetupNext();
        return SceneInGame;
    }
    return EndSubGameRun();
}

// The scene after `code` of the current scene's frame, with the teardowns and set-ups done.
// A code the scene does not give keeps it.
int32_t ChangeScene(int32_t scene, int32_t code) {
    switch (scene) {
        case SceneMainMenu:
            if (code >= 1 && code <= MainMenuExit) return LeaveMainMenu(code);
            break;
        case SceneMissionSelect:
            if (code == 1 || code == 2) return LeaveSelectScreen(MissionSelectTeardown, code);
            break;
        case ScenePlayerSelect:
            if (code == 1 || code == 2) return LeaveSelectScreen(PlayerSelectTeardown, code);
            break;
        case SceneRankingView:
            if (code == 1) {
                RankingViewTeardown();
                MainMenuSetup();
                SecondLoopCleared = 0;
                SubGameCleared = 0;
                return SceneMainMenu;
            }
            break;
        case SceneDictionary:
            if (code == 1) {
                DictionaryTeardown();
                return EnterMainMenu();
            }
            break;
        case SceneOptionsScreen:
            if (code == 1) {
                OptionsScreenTeardown();
                return EnterMainMenu();
            }
            break;
        case SceneInGame:
            if (code >= 1 && code <= 3) return LeaveInGame(code);
            break;
        case SceneResultScreen:
            if (code == 1 || code == 2) return LeaveResultScreen(code);
            break;
        case SceneNameEntry:
            if (code == 1) {
                NameEntryTeardown();
                return EnterRankingView();
            }
            break;
        case SceneEndingScreen:
            if (code == 1 || code == 2) return LeaveEnding(code);
            break;
        default:
            break;
    }
    return scene;
}

}  // namespace

bool SubGameRunEntersNameEntry(int32_t score, int32_t tenthScore, uint8_t specialShip) {
    return score > tenthScore && specialShip == 0;
}

bool EndingStartsSecondLoop(int32_t code, int32_t lives, int32_t continued) {
    return code == 1 && lives >= 2 && continued == 0;
}

bool GameStart() {
    ConnectLayers();
    SystemSetLogOutput(0);
    WindowSetTitle(Cp932FromUtf8("弾幕トレノヴァ").c_str());
    WindowSetIcon(IconResource);
    LoadSaveRecord();
    SystemSetRunInBackground(1);
    // Read only here: a mode chosen on the options screen applies from the next start.
    ChangeWindowMode(SaveData.fullScreen == 0 ? 1 : 0);
    SystemInit();
    ScreenSetDrawTarget(BackBuffer);
    FontSetSize(FontSize);
    FontSetFace(Cp932FromUtf8("ＭＳ Ｐゴシック").c_str(), -1);
    FontSetType(SaveData.plainText != 0 ? FontTypePlain : FontTypeAntiAliased);
    SoundSetMidiMode(0);
    LoadKeyConfig();
    LoadWipePictures();
    LoadNumberPictures();
    LoadSounds();
    CurrentSceneId = SceneMainMenu;
    FramesRun = 0;
    MainMenuSetup();
    RegisterSongs();
    // A kit that failed to start fails here, and the program ends at once.
    return ScreenPresent() == 0;
}

bool GameRunFrame() {
    if (SystemProcessMessages() != 0) return false;
    if (ScreenClear() != 0) return false;
    ReadInput();
    // ESCAPE leaves at once, in any scene and before its frame runs; nothing is saved.
    if (HeldFrames[ButtonEscape] >= 1) return false;
    int32_t code = SceneFrames[CurrentSceneId]();
    FramesRun++;
    if (code != 0) {
        int32_t next = ChangeScene(CurrentSceneId, code);
        if (next == SceneExit) return false;
        CurrentSceneId = next;
    }
    PaceFrame(CurrentSceneId);
    return ScreenPresent() == 0;
}

void GameShutdown() {
    // The glyph font outlives every scene; drop it with the kit so a later start loads it afresh.
    ReleaseGlyphFont();
    SystemEnd();
    GGS4CloseDevice();
}

int32_t WinMain(void*, void*, char*, int32_t) {
    if (GameStart()) {
        while (GameRunFrame()) {
        }
    }
    GameShutdown();
    return 0;
}
