/*
 * Runs the operators' talk window off one shared record. UpdateMessageWindow advances the timer
 * once per update frame, plays cues at set timer values and closes the window when the timer
 * reaches endTime. DrawMessageWindow then picks a drawing phase from that same timer: call icon,
 * opening, text or closing. When no message is up, a DEMO PLAY shows its icon instead.
 */
#include "stages/talk_window.h"

#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/pause_menu.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "stages/operator_messages.h"

MessageWindowRecord MessageWindow = {};
FieldNoiseRecord FieldNoise = {};

namespace {

// MESSAGE WAIT never pauses the last mission or the SUB GAME.
constexpr int32_t LastMessageWaitStage = 23;
// Phase bounds on the timer: the call icon runs for frames 0 to 11, the opening for 12 to 29, and
// the closing covers the last 18 frames before endTime.
constexpr int32_t CallFrames = 12;
constexpr int32_t TextStart = 30;
constexpr int32_t ClosingFrames = 18;
constexpr int32_t ClosingBeepLeft = 12;
constexpr int32_t FadeStep = 21;
constexpr int32_t BlinkCycle = 8;

enum FaceTile : int32_t {
    FaceCallA = 0,
    FaceCallB = 1,
    FaceBar = 2,
    FaceDemoIcon = 43,
    FaceNoiseA = 44,
    FaceNoiseB = 45,
};

constexpr int32_t FaceX = 560;
constexpr int32_t FaceY = 400;
constexpr int32_t PanelX = 528;
constexpr int32_t PanelY = 256;
constexpr int32_t HintY = 80;
constexpr int32_t DemoIconAlpha = 180;
constexpr int32_t NoiseAlpha = 128;

// Every picture here is drawn at double scale and unrotated.
void DrawAt(int32_t handle, int32_t x, int32_t y) { GraphicsDrawScaledRotated(x, y, 2.0, 0.0, handle, 1, 0); }

void DrawPanelAndFace() {
    DrawAt(TalkWindowPicture, PanelX, PanelY);
    DrawAt(FacePictures[MessageWindow.face], FaceX, FaceY);
}

void DrawText() {
    const int32_t m = MessageWindow.message;
    const uint32_t white = GraphicsMakeColor(255, 255, 255);
    for (int32_t line = 0; line < MessageLineCount; ++line) {
        const std::string& text = MessageLines[m][line];
        if (!text.empty()) TextDraw(TalkTextX, TalkTextTop + TalkLineHeight * line, text.c_str(), white, 0);
    }
    if (MessageHints[m] != NoHint) DrawAt(HintPictures[MessageHints[m]], PanelX, HintY);
}

void DrawMessage() {
    const int32_t t = MessageWindow.timer;
    const int32_t r = MessageWindow.endTime - t;
    if (t < CallFrames) {
        // The call icon changes every 2 frames.
        DrawAt(FacePictures[t / 2 % 2 == 0 ? FaceCallA : FaceCallB], FaceX, FaceY);
    } else if (t < TextStart) {
        // The panel and the face fade in while two bars slide apart from the face's centre.
        GraphicsSetBlendMode(1, (t - CallFrames) * FadeStep);
        DrawPanelAndFace();
        // The panel's alpha rises by 21 a frame from 0 at t 12, while the bars start at 255 and
        // fall by the same step. The bars sit at y 398 and 400 at t 12 and at 364 and 434 by t 29.
        GraphicsSetBlendMode(1, 507 - FadeStep * t);
        DrawAt(FacePictures[FaceBar], FaceX, (211 - t) * 2);
        DrawAt(FacePictures[FaceBar], FaceX, 2 * t + 376);
        GraphicsSetBlendMode(0, 0);
    } else if (r > ClosingFrames) {
        // With endTime set to the duration + 48, the text shows from t 30 to endTime - 19, which
        // is exactly the message's duration in frames.
        DrawPanelAndFace();
        DrawText();
    } else {
        // The bars close in on the face while everything fades out.
        GraphicsSetBlendMode(1, r * FadeStep - 123);
        DrawPanelAndFace();
        DrawAt(FacePictures[FaceBar], FaceX, (194 - r) * 2);
        DrawAt(FacePictures[FaceBar], FaceX, 2 * r + 410);
        GraphicsSetBlendMode(0, 0);
    }
}

// The noise tiles take turns every 4 frames.
int32_t NoiseTile() { return FacePictures[MessageWindow.blink < 4 ? FaceNoiseA : FaceNoiseB]; }

void DrawDemoIcon() {
    GraphicsSetBlendMode(1, DemoIconAlpha);
    DrawAt(NoiseTile(), FaceX, FaceY);
    GraphicsSetBlendMode(0, 0);
    DrawAt(FacePictures[FaceDemoIcon], FaceX, FaceY);
}

// Five by five noise tiles cover the whole field.
void DrawNoise() {
    if (NoiseOverlay == 1) GraphicsSetBlendMode(1, NoiseAlpha);
    const int32_t tile = NoiseTile();
    // Rows run at y 48 to 432 and columns at x -16 to 368, 96 apart, which gives the five by five
    // grid.
    for (int32_t y = 48; y <= 432; y += 96) {
        for (int32_t x = -16; x <= 368; x += 96) DrawAt(tile, x, y);
    }
    if (NoiseOverlay == 1) GraphicsSetBlendMode(0, 0);
}

}  // namespace

void UpdateMessageWindow() {
    if (MessageWindow.active == 1) {
        MessageWindow.timer += 1;
        // The checks below still run on this frame and see the timer's final value.
        if (MessageWindow.timer == MessageWindow.endTime) MessageWindow.active = 0;
        // A message starts at -1, so its first update brings the timer to 0 and plays both call
        // sounds once.
        if (MessageWindow.timer == 0) {
            PlaySoundEntry(SoundTalkCall1);
            PlaySoundEntry(SoundTalkCall2);
        }
        if (MessageWindow.timer == MessageWaitTime && CurrentStage <= LastMessageWaitStage &&
            SaveData.messageWait == 1 && DemoPlayback == 0) {
            OpenMessageWaitPause();
        }
        // This plays once, 12 frames before the window closes and partway through the 18-frame
        // closing.
        if (MessageWindow.endTime - MessageWindow.timer == ClosingBeepLeft) PlaySoundEntry(SoundTalkClose);
    }
    // The counter is stepped even with no message up, so the noise tiles keep alternating between
    // messages.
    MessageWindow.blink = (MessageWindow.blink + 1) % BlinkCycle;
}

void DrawMessageWindow() {
    if (MessageWindow.active == 1) {
        DrawMessage();
    } else if (DemoPlayback == 1) {
        DrawDemoIcon();
    }
    if (NoiseOverlay >= 1) DrawNoise();
}
