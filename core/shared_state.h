// State shared between the scene loop, the screens and the in-game scene.
#pragma once
#include <cstdint>

enum SceneId : int32_t {
    SceneMainMenu = 0,
    SceneMissionSelect = 1,
    ScenePlayerSelect = 2,
    SceneRankingView = 3,
    SceneDictionary = 4,
    SceneOptionsScreen = 5,
    SceneInGame = 6,
    SceneResultScreen = 7,
    SceneNameEntry = 8,
    SceneEndingScreen = 9,
};

// 1 to 24 the missions, 25 to 27 the SUB GAME, 28 to 30 its second loop.
extern int32_t CurrentStage;
extern int32_t CarriedScore;
// 0 A-TYPE, 1 B-TYPE.
extern int32_t ChosenShip;
extern int32_t RememberedShip;
extern uint8_t SpecialShip;
extern int32_t DemoPlayback;
extern uint8_t SubGameCleared;
extern uint8_t SecondLoopCleared;
extern uint8_t SecondLoopInvited;
