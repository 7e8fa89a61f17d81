// The program's spine: start-up, the frame loop over the ten scenes, shutdown.
#pragma once
#include <cstdint>

int32_t WinMain(void* instance, void* previousInstance, char* commandLine, int32_t showState);
// Waits out the rest of the frame: 16 ms, or 33 ms in a crowded in-game frame.
void PaceFrame(int32_t scene);
// The crowd on the field: live bullets + 3 x active shots + 2 x (live effects + live enemies).
int32_t FrameLoad();
// The frame time PaceFrame keeps for a scene: 33 ms for an in-game frame at a load of 210 or more.
int32_t FrameTimeMs(int32_t scene);

// WinMain is GameStart, GameRunFrame until it returns false, then GameShutdown. Tests and the
// headless runner drive the same three steps one frame at a time.
bool GameStart();
bool GameRunFrame();
void GameShutdown();

// The frame function of each scene, by SceneId: updates and draws one frame and returns 0 to
// stay or the result code that changes the scene. Tests put scripted frames in its place.
using SceneFrameFunction = int32_t (*)();
constexpr int32_t SceneCount = 10;
extern SceneFrameFunction SceneFrames[SceneCount];

// The end of a SUB GAME run: true when it goes to the name entry. Only a score above the tenth
// of the ranking enters it (an equal one does not), and never a run of the special ship.
bool SubGameRunEntersNameEntry(int32_t score, int32_t tenthScore, uint8_t specialShip);
// Leaving the ending: true when the second loop starts. Only the first loop's ending (code 1)
// offers it, to a run with two or more lives left that used no continue.
bool EndingStartsSecondLoop(int32_t code, int32_t lives, int32_t continued);

// The scene the loop is in (a SceneId) and the number of frames run since GameStart.
extern int32_t CurrentSceneId;
extern int64_t FramesRun;
