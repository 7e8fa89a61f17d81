/*
 * Runs the SUB GAME ending screen. Setup picks one of three commander texts from the stage
 * reached, the lives left and whether a continue was used, then copies that text's CP932 lines
 * into EndingLines. Each frame, EndingScreenFrame moves EndingState from wipe-in to pages to
 * wipe-out and types the current page one byte at a time. When the page is whole, it starts the
 * next-page marker blinking, and ReadDecide skips the typing or turns the page. DrawEnding reads
 * the same globals, so the update steps run before it in every frame.
 */
#include "screens/ending_screen.h"

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/in_game.h"
#include "screens/screen_pictures.h"

int32_t EndingState = EndingWipeIn;
int32_t EndingPage = 0;
int32_t EndingTyped = 0;
int32_t EndingBlink = -1;
// Holds the chosen text's lines, with empty strings for the pages it lacks; PageLines reads three
// of them at a time.
std::string EndingLines[EndingLineCount];
int32_t EndingTiles[EndingTileCount];
// Stays -1 until setup loads the picture.
int32_t EndingPicture = -1;

namespace {

// Clearing stage 30 selects the farewell text and makes the screen return 2.
constexpr int32_t LastStageOfSecondLoop = 30;
// The marker cycle: shown for frames 0 to 29 of each 60, hidden for 30 to 59.
constexpr int32_t BlinkPeriod = 60;
constexpr int32_t MarkerShownFrames = 30;
// Index into EndingTiles of the next-page marker drawn below the text.
constexpr int32_t NextPageMarker = 22;

// With three lines a page, 15 lines give 5 pages, the most any text has.
constexpr int32_t EndingTextPages = EndingTextLines / TypedLineCount;
// Pages beyond `pages` are left out of the initializers, so their pointers are null;
// EndingTextLine turns those into empty strings.
struct EndingText {
    int32_t pages;
    const char* lines[EndingTextPages][TypedLineCount];
};

// The commander's three texts, page by page.
constexpr EndingText EndingTexts[EndingTextCount] = {
    // The second loop cleared: farewell to a pilot with nothing left to learn here.
    {5,
     {
         {"素晴らしい……まさかここまで来ることができようとは", "おめでとう君はサブゲームの二週目をクリアした",
          "強化された敵の猛攻を、よくぞ最後までしのぎきった"},
         {"奪われた兵器も地下の新型も、君の敵ではなかったな", "もはや私が君に教えられることは何もない",
          "このトレノヴァで学んだことを決して忘れるな"},
         {"実戦の空に、やり直しはきかない", "だが今の君ならば、どんな弾幕も越えていけるだろう",
          "君のような教え子を持てたことを、私は誇りに思う"},
         {"この記録は、長くトレノヴァに語り継がれるだろう", "後に続く訓練生たちの良い目標になるはずだ", ""},
         {"これで本当に、全ての訓練は終わりだ", "よくやった。そして、ありがとう", "さらばだ、パイロット。健闘を祈る"},
     }},
    // The first loop cleared well: on into the second loop.
    {3,
     {
         {"おめでとうサブゲームクリア……", "と言いたいところだが君にはもう少し訓練を続けてもらう", ""},
         {"コンティニューなしで残機を2以上残すとは見事な腕だ", "その腕前ならば、並の訓練ではもう物足りんだろう",
          "これより敵を強化した二周目の作戦に入ってもらう"},
         {"残機もボムも得点も、今のまま引き継いでの出撃だ", "見覚えのある機体が待ち受けているかもしれんぞ",
          "君の本当の力、見せてもらおう"},
     }},
    // Any other first loop: what earns the second loop, and the special ship.
    {5,
     {
         {"おめでとうサブゲームクリアだ", "三つの作戦を最後までよく戦い抜いた", "ひとまずは見事だったと言っておこう"},
         {"だが私は、まだ君の本当の力を見ていない気がする", "この程度で満足してもらっては困るな", ""},
         {"次の目標を教えておこう", "「ノーコンティニュー・サブゲームを残機2以上」",
          "でクリア出来るほどの腕前があれば私も満足できる"},
         {"その時は、君のためにさらに厳しい戦場を用意しよう", "楽しみにしているぞ", ""},
         {"それから、強化された機体も用意してある", "「機体選択画面でシフトキー押しっぱなし」",
          "ランキングには載らぬがな……"},
     }},
};

// The texts in CP932, converted once.
std::string EndingTextsCp932[EndingTextCount][EndingTextLines];
// Set after the first conversion, so later setups reuse the converted strings.
bool EndingTextsReady = false;
int32_t ChosenText = EndingTextPlain;

// The first of the current page's three lines: page 2 starts at EndingLines[6].
const std::string* PageLines() { return &EndingLines[TypedLineCount * EndingPage]; }

void PrepareEndingTexts() {
    if (EndingTextsReady) return;
    for (int32_t text = 0; text < EndingTextCount; ++text) {
        for (int32_t line = 0; line < EndingTextLines; ++line) {
            EndingTextsCp932[text][line] = Cp932FromUtf8(EndingTextLine(text, line));
        }
    }
    EndingTextsReady = true;
}

// DECIDE shows the rest of a page at once, silently; on a whole page it turns the page, or on
// the last one leaves.
void ReadDecide() {
    if (!ButtonPressed(ButtonDecide)) return;
    if (EndingBlink < 0) {
        // Jumping to TypedMaxBytes shows every line whole, whatever the page's length, and starts
        // the marker at once.
        EndingTyped = TypedMaxBytes;
        EndingBlink = 0;
        return;
    }
    PlaySoundEntry(SoundChoose);
    // For the invitation's 3 pages, DECIDE on page 2 starts the wipe-out; on the other texts, page
    // 4 does.
    if (EndingPage == EndingPageCount(ChosenText) - 1) {
        EndingState = EndingWipeOut;
    } else {
        ++EndingPage;
        EndingTyped = 0;
        EndingBlink = -1;
    }
}

void DrawEnding() {
    DrawScreenPicture(EndingPicture, 320, 240);
    if (EndingState == EndingPages) {
        DrawTypedLines(PageLines(), EndingTyped, EndingLineX, 356);
        if (EndingBlink >= 0 && EndingBlink < MarkerShownFrames) {
            DrawScreenPicture(EndingTiles[NextPageMarker], 320, 464);
        }
    }
    if (EndingState == EndingWipeIn) DrawWipeIn();
}

}  // namespace

// Stage 30 wins over the invitation flag. Stage 27 with invited 1 gives the invitation; with 0 it
// gives the plain text.
int32_t EndingTextFor(int32_t stage, uint8_t invited) {
    if (stage == LastStageOfSecondLoop) return EndingTextSecondLoop;
    return invited == 1 ? EndingTextInvitation : EndingTextPlain;
}

int32_t EndingPageCount(int32_t text) { return EndingTexts[text].pages; }

const char* EndingTextLine(int32_t text, int32_t line) {
    // A three-page text leaves its last two pages unwritten.
    const char* words = EndingTexts[text].lines[line / TypedLineCount][line % TypedLineCount];
    return words ? words : "";
}

void EndingScreenSetup() {
    LoadPictureTiles(PictureStageselecttile, EndingTiles);
    EndingPicture = LoadPicture(PictureClear4);
    EndingState = EndingWipeIn;
    EndingTyped = 0;
    EndingBlink = -1;
    EndingPage = 0;
    SubGameCleared = 1;
    // This flag decides whether EndingScreenFrame finally returns 2 or 1.
    SecondLoopCleared = CurrentStage == LastStageOfSecondLoop ? 1 : 0;
    // Needs two or more lives and no continue in the run: one life left, or any continue, gives 0.
    SecondLoopInvited = PlayerShip.lives >= 2 && Continued != 1 ? 1 : 0;
    ChosenText = EndingTextFor(CurrentStage, SecondLoopInvited);
    PrepareEndingTexts();
    for (int32_t line = 0; line < EndingLineCount; ++line) {
        // Lines past the text's pages are blanked. This also keeps the index below 15, the
        // converted lines per text, while EndingLines has 18.
        const bool spoken = line < TypedLineCount * EndingPageCount(ChosenText);
        EndingLines[line] = spoken ? EndingTextsCp932[ChosenText][line] : "";
    }
}

int32_t EndingScreenFrame() {
    if (EndingState == EndingWipeIn && StepWipeIn()) EndingState = EndingPages;
    if (EndingState == EndingPages) ReadDecide();
    // Typing advances one byte a frame once the wipe-in ends. It keeps counting past the page's
    // length, up to TypedMaxBytes.
    if (EndingState != EndingWipeIn && EndingTyped < TypedMaxBytes) ++EndingTyped;
    if (EndingBlink >= 0) EndingBlink = (EndingBlink + 1) % BlinkPeriod;
    // The page is whole: the marker starts blinking.
    if (EndingState == EndingPages && EndingTyped == TypedLinesLength(PageLines())) EndingBlink = 0;

    DrawEnding();

    // The result comes only on the frame in which StepWipeOut reports its end.
    if (EndingState == EndingWipeOut && StepWipeOut()) return SecondLoopCleared == 1 ? 2 : 1;
    return 0;
}

void EndingScreenTeardown() {
    DeleteScreenPictures(EndingTiles);
    DeleteScreenPictures(&EndingPicture, 1);
}
