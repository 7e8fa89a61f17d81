// The operators' messages and the pictures of the talk window.
#pragma once
#include <cstdint>

constexpr int32_t FacePictureCount = 48;
constexpr int32_t HintPictureCount = 40;
extern int32_t FacePictures[FacePictureCount];
extern int32_t HintPictures[HintPictureCount];
extern int32_t TalkWindowPicture;

// Loads the talk window's pictures and closes the window; called at every stage start.
void InitOperatorMessages();
void ReleaseOperatorMessagePictures();
// The talk window opens with message m at once, replacing a message still on screen.
void StartOperatorMessage(int32_t m);
