// The source rows of the message table: the look of every message (face, duration, hint) and the
// words of each speaker's messages, in UTF-8; the table converts them to CP932 once.
#pragma once
#include <cstdint>

#include "stages/operator_messages.h"

struct MessageLook {
    int32_t number;
    int32_t face;
    int32_t duration = 240;
    int32_t hint = NoHint;
};

// Lines from the top; the lines left out stay empty.
struct MessageText {
    int32_t number;
    const char* lines[MessageLineCount];
};

struct MessageTextBlock {
    const MessageText* texts;
    int32_t count;
};

template <int32_t N>
constexpr MessageTextBlock MakeMessageTextBlock(const MessageText (&texts)[N]) {
    return MessageTextBlock{texts, N};
}

extern const MessageLook MessageLooks[];
extern const int32_t MessageLookCount;

// NOVICE instructor (4 to 87), MIDDLE instructor (88 to 161), commander (162 to 245), the SUB
// GAME's operators and crews (246 to 325).
extern const MessageTextBlock NoviceMessageTexts;
extern const MessageTextBlock MiddleMessageTexts;
extern const MessageTextBlock AdvancedMessageTexts;
extern const MessageTextBlock SubGameMessageTexts;
