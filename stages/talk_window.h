// The talk window on the right of the screen, in which the operators' messages run: a blinking
// call icon, an opening, the speaker's face with the text and a hint picture, and a closing.
// It also draws the DEMO PLAY icon and the noise over the field.
#pragma once
#include <cstdint>

struct MessageWindowRecord {
    int32_t active;
    int32_t timer;    // -1 when a message starts, + 1 every update frame
    int32_t endTime;  // the message's duration + 48
    int32_t face;
    int32_t message;
    int32_t blink;    // 0..7, every update frame
};
extern MessageWindowRecord MessageWindow;
struct FieldNoiseRecord {
    // 0 none, 1 translucent noise over the field, 2 opaque noise.
    int32_t NoiseOverlay;
};
extern FieldNoiseRecord FieldNoise;
inline int32_t& NoiseOverlay = FieldNoise.NoiseOverlay;

// The text's lines start at x 428, 24 pixels apart from y 176; a line must end by x 628, the
// panel's inner edge.
constexpr int32_t TalkTextX = 428;
constexpr int32_t TalkTextTop = 176;
constexpr int32_t TalkLineHeight = 24;
constexpr int32_t TalkTextRight = 628;

// With MESSAGE WAIT on, the game pauses at this timer value, the seventh frame of the text.
constexpr int32_t MessageWaitTime = 36;

void UpdateMessageWindow();
void DrawMessageWindow();
