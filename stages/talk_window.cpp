#include "stages/talk_window.h"

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/pause_menu.h"

MessageWindowRecord MessageWindow = {};
int32_t NoiseOverlay = 0;

namespace {
// With MESSAGE WAIT on, the game stops on the seventh frame of the text.
constexpr int32_t MessageWaitTime = 36;
constexpr int32_t LastMessageWaitStage = 23;
}

void UpdateMessageWindow() {
    if (MessageWindow.active == 1) {
        MessageWindow.timer += 1;
        if (MessageWindow.timer == MessageWindow.endTime) MessageWindow.active = 0;
        if (MessageWindow.timer == MessageWaitTime && CurrentStage <= LastMessageWaitStage &&
            SaveData.messageWait == 1 && DemoPlayback == 0) {
            OpenMessageWaitPause();
        }
    }
    MessageWindow.blink = (MessageWindow.blink + 1) % 8;
}

// The window itself comes with the operators' messages.
void DrawMessageWindow() {}
