#include "stages/operator_messages.h"

#include "platform/graphics.h"
#include "stages/talk_window.h"

int32_t FacePictures[FacePictureCount];
int32_t HintPictures[HintPictureCount];
int32_t TalkWindowPicture = -1;

namespace {
// Until the message table exists every message stays up for the longest duration.
constexpr int32_t PlaceholderDuration = 240;
constexpr int32_t WindowFrames = 48;
}

void InitOperatorMessages() {
    GraphicsLoadImageTiles("picture/face.png", FacePictureCount, 8, 6, 48, 48, FacePictures, 0);
    GraphicsLoadImageTiles("picture/hint.png", HintPictureCount, 5, 8, 112, 80, HintPictures, 0);
    TalkWindowPicture = GraphicsLoadImage("picture/talk.png", 0);
    MessageWindow.active = 0;
    MessageWindow.blink = 0;
    NoiseOverlay = 0;
}

void ReleaseOperatorMessagePictures() {
    GraphicsDeleteHandle(TalkWindowPicture, 0);
    for (int32_t handle : FacePictures) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : HintPictures) GraphicsDeleteHandle(handle, 0);
}

void StartOperatorMessage(int32_t m) {
    MessageWindow.face = 0;
    MessageWindow.message = m;
    MessageWindow.active = 1;
    MessageWindow.endTime = PlaceholderDuration + WindowFrames;
    MessageWindow.timer = -1;
}
