// The talk window on the right of the screen, in which the operators' messages run.
#pragma once
#include <cstdint>

struct MessageWindowRecord {
    int32_t active;
    int32_t timer;    // -1 when a message starts, + 1 every update frame
    int32_t endTime;  // the message's duration + 48
    int32_t face;
    int32_t message;
    int32_t blink;    // 0..7
};
extern MessageWindowRecord MessageWindow;
// 0 none, 1 translucent noise over the field, 2 opaque noise.
extern int32_t NoiseOverlay;

void UpdateMessageWindow();
void DrawMessageWindow();
