// The operators' messages: the numbered table of lines, faces, durations and hints, and the
// pictures of the talk window.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t MessageCapacity = 400;
constexpr int32_t MessageLineCount = 6;
// A line holds at most ten full-width characters.
constexpr int32_t MessageLineBytes = 20;
// The hint value of a message without a hint picture.
constexpr int8_t NoHint = 127;

// The table, by message number: six CP932 lines each (empty ones draw nothing), the speaker's
// face tile, the frames the text stays up, and the hint tile or NoHint. Numbers 4 to 325 are
// filled except 122, 170, 254 and 323.
extern std::string MessageLines[MessageCapacity][MessageLineCount];
extern int32_t MessageFaces[MessageCapacity];
extern int32_t MessageDurations[MessageCapacity];
extern int8_t MessageHints[MessageCapacity];
// 1 once the table has been filled; it is filled once per process.
extern int32_t MessageTableBuilt;

// PictureFace: 48 tiles of 48 x 48; PictureHint: 40 tiles of 112 x 80;
// PictureTalk: the panel.
constexpr int32_t FacePictureCount = 48;
constexpr int32_t HintPictureCount = 40;
extern int32_t FacePictures[FacePictureCount];
extern int32_t HintPictures[HintPictureCount];
extern int32_t TalkWindowPicture;

// At every stage start: fills the table the first time, loads the talk window's pictures and
// closes the window.
void InitOperatorMessages();
void ReleaseOperatorMessagePictures();
// The talk window opens with message m at once, replacing a message still on screen.
void StartOperatorMessage(int32_t m);
