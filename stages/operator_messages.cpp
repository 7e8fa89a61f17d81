/*
 * Builds the numbered message table from the source rows in message_table.h and holds the talk
 * window's pictures. InitOperatorMessages fills the table only on its first call, because
 * MessageTableBuilt guards it. It loads the face, hint and panel pictures and closes the window on
 * every call, so each call should be paired with ReleaseOperatorMessagePictures.
 * StartOperatorMessage then copies a message's face and timing from the table into MessageWindow.
 */
#include "stages/operator_messages.h"

#include "core/pictures.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "stages/message_table.h"
#include "stages/talk_window.h"

std::string MessageLines[MessageCapacity][MessageLineCount];
int32_t MessageFaces[MessageCapacity];
int32_t MessageDurations[MessageCapacity];
int8_t MessageHints[MessageCapacity];
int32_t MessageTableBuilt = 0;

int32_t FacePictures[FacePictureCount];
int32_t HintPictures[HintPictureCount];
int32_t TalkWindowPicture = -1;

namespace {

// The phases around a message's text: 12 frames of call icon and 18 of opening before it, 18 of
// closing after it.
constexpr int32_t WindowFrames = 48;

void FillTexts(const MessageTextBlock& block) {
    for (int32_t i = 0; i < block.count; ++i) {
        const MessageText& text = block.texts[i];
        // Rows numbered outside the table are skipped. A null line leaves that line as it was, so
        // a line that is left out stays empty.
        if (text.number < 0 || text.number >= MessageCapacity) continue;
        for (int32_t line = 0; line < MessageLineCount; ++line) {
            if (text.lines[line] != nullptr) MessageLines[text.number][line] = Cp932FromUtf8(text.lines[line]);
        }
    }
}

void FillMessageTable() {
    // Hints start as NoHint so that a number without a look row shows no hint picture; its face
    // and duration keep the zero of static storage.
    for (int32_t m = 0; m < MessageCapacity; ++m) MessageHints[m] = NoHint;
    for (int32_t i = 0; i < MessageLookCount; ++i) {
        const MessageLook& look = MessageLooks[i];
        if (look.number < 0 || look.number >= MessageCapacity) continue;
        MessageFaces[look.number] = look.face;
        MessageDurations[look.number] = look.duration;
        MessageHints[look.number] = static_cast<int8_t>(look.hint);
    }
    for (const MessageTextBlock* block :
         {&NoviceMessageTexts, &MiddleMessageTexts, &AdvancedMessageTexts, &SubGameMessageTexts}) {
        FillTexts(*block);
    }
}

}  // namespace

void InitOperatorMessages() {
    if (MessageTableBuilt == 0) {
        FillMessageTable();
        MessageTableBuilt = 1;
    }
    LoadPictureTiles(PictureFace, FacePictures);
    LoadPictureTiles(PictureHint, HintPictures);
    TalkWindowPicture = LoadPicture(PictureTalk);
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
    if (m < 0 || m >= MessageCapacity) return;
    MessageWindow.face = MessageFaces[m];
    MessageWindow.message = m;
    MessageWindow.active = 1;
    // The window stays up for the text's frames plus the 48 frames of icon, opening and closing:
    // the default 240 gives 288.
    MessageWindow.endTime = MessageDurations[m] + WindowFrames;
    MessageWindow.timer = -1;
}
