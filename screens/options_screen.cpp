#include "screens/options_screen.h"

#include <cmath>
#include <string>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/save_record.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"
#include "screens/glyph_text.h"
#include "screens/screen_pictures.h"

OptionsStateRecord OptionsState;
int32_t OptionIcons[OptionIconCount];
int32_t OptionTiles[OptionTileCount];
int32_t OptionRing = -1;

namespace {

constexpr int32_t FontTypePlain = 0;
constexpr int32_t FontTypeAntiAliased = 2;
constexpr double Pi = 3.141592654;

// The button each configuration row edits, and how a row's pad bit relates to its button number.
constexpr int32_t RowButtons[PadRowCount] = {ButtonShot,   ButtonLaser,  ButtonBomb,  ButtonPause,
                                             ButtonDecide, ButtonCancel, ButtonEscape};
constexpr int32_t RowShot = 0;
constexpr int32_t RowPause = 3;
constexpr int32_t RowDecide = 4;
constexpr int32_t RowCancel = 5;
constexpr int32_t RowEscape = 6;
constexpr int32_t PadBitOfButtonOne = 4;
constexpr int32_t ButtonNumberOffset = PadBitOfButtonOne - 1;

// The table: row labels and the half-scale height of each row.
constexpr const char* RowLabels[PadRowCount] = {"  SHOT :", " LASER :", "  BOMB :", " PAUSE :",
                                                "DECIDE :", "CANCEL :", "ESCAPE :"};
constexpr int32_t RowY[PadRowCount] = {56, 72, 88, 104, 136, 152, 184};

// Help lines under the menu, by item; the screen and text modes have one for each setting.
constexpr const char* MenuHelpUtf8[OptionsItemCount] = {
    "→でキーコンフィグモードに入ります",
    "→でパッドコンフィグに入ります",
    "コンフィグ設定をデフォルトに戻します",
    "次回起動時の画面モードです。現在はウィンドウモード",
    "テキストにアンチエイリアスを使用します",
    "メニューに戻ります",
    "セーブデータを消去します",
};
constexpr const char* FullScreenHelpUtf8 = "次回起動時の画面モードです。現在はフルモード";
constexpr const char* PlainTextHelpUtf8 = "テキストをそのまま表示します。テキスト表示が重い人向け";
constexpr const char* KeyModeHelpUtf8 = "↑↓で動かし対応させたいキーを押してください。終了は←";
constexpr const char* PadModeHelpUtf8 = "↑↓で動かし対応させたいボタンを押してください。終了は←";
constexpr const char* EraseQuestionUtf8 = "本当にセーブデータを消しますか？";
constexpr const char* EraseDoneUtf8 = "セーブデータを消去しました";

struct OptionTexts {
    std::string menuHelp[OptionsItemCount];
    std::string fullScreenHelp, plainTextHelp, keyModeHelp, padModeHelp, eraseQuestion, eraseDone;
};
OptionTexts Texts;

void ConvertTexts() {
    if (!Texts.menuHelp[0].empty()) return;
    for (int32_t i = 0; i < OptionsItemCount; i++) Texts.menuHelp[i] = Cp932FromUtf8(MenuHelpUtf8[i]);
    Texts.fullScreenHelp = Cp932FromUtf8(FullScreenHelpUtf8);
    Texts.plainTextHelp = Cp932FromUtf8(PlainTextHelpUtf8);
    Texts.keyModeHelp = Cp932FromUtf8(KeyModeHelpUtf8);
    Texts.padModeHelp = Cp932FromUtf8(PadModeHelpUtf8);
    Texts.eraseQuestion = Cp932FromUtf8(EraseQuestionUtf8);
    Texts.eraseDone = Cp932FromUtf8(EraseDoneUtf8);
}

bool PadConnected() { return PadCount() > 0; }

void FillWorkingCopies() {
    for (int32_t row = 0; row < KeyRowCount; row++) OptionsState.workKeys[row] = KeyConfig.keys[RowButtons[row]];
    for (int32_t row = 0; row < PadRowCount; row++) {
        OptionsState.workButtons[row] = KeyConfig.padBits[RowButtons[row]] - ButtonNumberOffset;
    }
}

// The text follows the record's setting from the next drawn frame on.
void ApplyTextMode() { FontSetType(SaveData.plainText == 0 ? FontTypeAntiAliased : FontTypePlain); }

// ---- input --------------------------------------------------------------------------------------

enum Action : int32_t { ActNone, ActUp, ActDown, ActLeft, ActRight, ActDecide, ActCancel };

struct ActionSource {
    Action action;
    int32_t button;
    bool repeats;  // on the 12-frame beat; else a fresh press
};

// Of the actions that fire in a frame, the later in the list wins.
Action ReadAction(const ActionSource* sources, int32_t count) {
    Action chosen = ActNone;
    for (int32_t i = 0; i < count; i++) {
        const ActionSource& source = sources[i];
        bool fires = source.repeats ? ButtonRepeat(source.button) : ButtonPressed(source.button);
        if (fires) chosen = source.action;
    }
    return chosen;
}

constexpr ActionSource MenuActions[] = {
    {ActUp, ButtonUp, true},           {ActDown, ButtonDown, true},         {ActDecide, ButtonDecide, false},
    {ActCancel, ButtonCancel, false},  {ActRight, ButtonRight, false},
};
constexpr ActionSource ConfigActions[] = {
    {ActUp, ButtonUp, true}, {ActDown, ButtonDown, true}, {ActLeft, ButtonLeft, false}};
constexpr ActionSource ConfirmActions[] = {
    {ActDecide, ButtonDecide, false}, {ActCancel, ButtonCancel, false},
    {ActRight, ButtonRight, false},   {ActLeft, ButtonLeft, false},
};
constexpr ActionSource DoneActions[] = {{ActDecide, ButtonDecide, false}, {ActCancel, ButtonCancel, false}};

template <int32_t N>
Action Read(const ActionSource (&sources)[N]) {
    return ReadAction(sources, N);
}

void MenuFrame() {
    OptionsStateRecord& s = OptionsState;
    switch (Read(MenuActions)) {
        case ActUp:
            PlaySoundEntry(SoundCursor);
            s.cursor = (s.cursor + OptionsItemCount - 1) % OptionsItemCount;
            if (!PadConnected() && s.cursor == ItemPadConfig) s.cursor = ItemKeyConfig;
            break;
        case ActDown:
            PlaySoundEntry(SoundCursor);
            s.cursor = (s.cursor + 1) % OptionsItemCount;
            if (!PadConnected() && s.cursor == ItemPadConfig) s.cursor = ItemDefaults;
            break;
        case ActRight:
            if (s.cursor == ItemKeyConfig) {
                s.keyRow = 0;
                s.mode = OptionsKeyConfig;
                PlaySoundEntry(SoundCursor);
            } else if (s.cursor == ItemPadConfig) {
                s.padRow = 0;
                s.mode = OptionsPadConfig;
                PlaySoundEntry(SoundCursor);
                // While the pad's buttons are being chosen, its ESCAPE button must not end the game.
                PadEscapeDisabled = 1;
            }
            break;
        case ActDecide:
            switch (s.cursor) {
                case ItemDefaults:
                    PlaySoundEntry(SoundChoose);
                    RestoreDefaultButtons();
                    SaveKeyConfig();
                    FillWorkingCopies();
                    break;
                case ItemScreenMode:
                    PlaySoundEntry(SoundChoose);
                    SaveData.fullScreen = static_cast<uint8_t>((SaveData.fullScreen + 1) % 2);
                    WriteSaveRecord();
                    break;
                case ItemTextMode:
                    PlaySoundEntry(SoundChoose);
                    SaveData.plainText = static_cast<uint8_t>((SaveData.plainText + 1) % 2);
                    WriteSaveRecord();
                    ApplyTextMode();
                    break;
                case ItemReturnToMenu:
                    PlaySoundEntry(SoundDecide);
                    s.mode = OptionsWipeOut;
                    break;
                case ItemEraseSaveData:
                    PlaySoundEntry(SoundChoose);
                    s.mode = OptionsEraseConfirm;
                    s.eraseChoice = 0;
                    s.boxFrame = 0;
                    break;
                default:
                    break;
            }
            break;
        case ActCancel:
            PlaySoundEntry(SoundRefuse);
            s.mode = OptionsWipeOut;
            break;
        default:
            break;
    }
}

// Whether `value` is a direction's key (or pad bit) in `fields`, the keys or the pad bits.
bool SteersADirection(const int32_t* fields, int32_t value) {
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        if (fields[direction] == value) return true;
    }
    return false;
}

// The lowest scan code that is down, or -1. A direction's key is never among them: it moves
// through the rows and leaves the mode, and a button on it would fire at every step (set by hand,
// W, A, S and D have names a button could take).
int32_t LowestKeyDown() {
    uint8_t keys[256] = {};
    InputAllKeys(keys);
    for (int32_t code = 0; code < 256; code++) {
        if (keys[code] != 0 && !SteersADirection(KeyConfig.keys, code)) return code;
    }
    return -1;
}

// Gives `row` of `values` the new value; a row of the same group that held it takes the row's
// old one, so that the rows of a group never share a value.
void AssignSwapping(int32_t* values, int32_t row, int32_t first, int32_t last, int32_t value) {
    const int32_t old = values[row];
    for (int32_t other = first; other <= last; other++) {
        if (other != row && values[other] == value) values[other] = old;
    }
    values[row] = value;
}

// The game keys SHOT to PAUSE are one group, the menu keys DECIDE and CANCEL another.
void GroupOf(int32_t row, int32_t& first, int32_t& last) {
    if (row <= RowPause) {
        first = RowShot;
        last = RowPause;
    } else {
        first = RowDecide;
        last = RowCancel;
    }
}

// Up and Down move through the rows of a configuration mode; Left goes back to the menu and
// answers true, for the mode to keep what it edited.
bool LeavesConfigMode(int32_t& row, int32_t rows) {
    switch (Read(ConfigActions)) {
        case ActUp:
            PlaySoundEntry(SoundCursor);
            row = (row + rows - 1) % rows;
            return false;
        case ActDown:
            PlaySoundEntry(SoundCursor);
            row = (row + 1) % rows;
            return false;
        case ActLeft:
            OptionsState.mode = OptionsMenu;
            PlaySoundEntry(SoundCursor);
            return true;
        default:
            return false;
    }
}

void KeyConfigFrame() {
    OptionsStateRecord& s = OptionsState;
    const int32_t key = LowestKeyDown();
    // Only a key the glyph font can name can be assigned.
    if (key >= 0 && KeyCodeToGlyph(key) != GlyphNone && key != s.workKeys[s.keyRow]) {
        int32_t first = 0;
        int32_t last = 0;
        GroupOf(s.keyRow, first, last);
        AssignSwapping(s.workKeys, s.keyRow, first, last, key);
        PlaySoundEntry(SoundChoose);
    }
    if (!LeavesConfigMode(s.keyRow, KeyRowCount)) return;
    for (int32_t row = 0; row < KeyRowCount; row++) KeyConfig.keys[RowButtons[row]] = s.workKeys[row];
    SaveKeyConfig();
}

// The lowest pad button that is down, as a button number, or 0: bits 4 to 31, never the stick's
// nor a button a direction was set on by hand, for the same reason as a direction's key.
int32_t LowestPadButtonDown() {
    const uint32_t bits = static_cast<uint32_t>(PadGetState(1));
    for (int32_t bit = FirstPadButtonBit; bit <= 31; bit++) {
        if (((bits >> bit) & 1u) != 0 && !SteersADirection(KeyConfig.padBits, bit)) return bit - ButtonNumberOffset;
    }
    return 0;
}

void AssignPadButton(int32_t row, int32_t button) {
    int32_t* buttons = OptionsState.workButtons;
    if (row == RowEscape) {
        // ESCAPE gives its old button to every row that held the new one.
        AssignSwapping(buttons, row, RowShot, RowEscape, button);
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    GroupOf(row, first, last);
    // ESCAPE never shares a button: it steps aside to the button no pad has.
    if (buttons[RowEscape] == button) buttons[RowEscape] = SpareButton;
    AssignSwapping(buttons, row, first, last, button);
}

void PadConfigFrame() {
    OptionsStateRecord& s = OptionsState;
    const int32_t button = LowestPadButtonDown();
    if (button != 0 && button != s.workButtons[s.padRow]) {
        AssignPadButton(s.padRow, button);
        PlaySoundEntry(SoundChoose);
    }
    if (!LeavesConfigMode(s.padRow, PadRowCount)) return;
    for (int32_t row = 0; row < PadRowCount; row++) {
        KeyConfig.padBits[RowButtons[row]] = s.workButtons[row] + ButtonNumberOffset;
    }
    SaveKeyConfig();
    PadEscapeDisabled = 0;
}

// The box opens over frames 1 to 3, takes the answer at 3 and closes over 4 and 5.
constexpr int32_t BoxOpen = 3;
constexpr int32_t BoxClosing = 4;
constexpr int32_t BoxClosed = 6;

void EraseConfirmFrame() {
    OptionsStateRecord& s = OptionsState;
    if (s.boxFrame < BoxOpen) {
        s.boxFrame++;
        return;
    }
    if (s.boxFrame > BoxOpen) {
        s.boxFrame++;
        if (s.boxFrame == BoxClosed) s.mode = OptionsMenu;
        return;
    }
    const Action action = Read(ConfirmActions);
    if (action == ActCancel) {
        PlaySoundEntry(SoundRefuse);
        s.boxFrame = BoxClosing;
    } else if (s.eraseChoice == 0) {
        if (action == ActDecide) {
            PlaySoundEntry(SoundChoose);
            s.boxFrame = BoxClosing;
        } else if (action == ActLeft) {
            PlaySoundEntry(SoundCursor);
            s.eraseChoice = 1;
        }
    } else if (action == ActDecide) {
        PlaySoundEntry(SoundDecide);
        EraseSaveRecord();
        WriteSaveRecord();
        // The erase puts the text back to anti-aliased: the font follows at once, as a change
        // of the text mode does.
        ApplyTextMode();
        s.mode = OptionsEraseDone;
        s.boxFrame = 0;
    } else if (action == ActRight) {
        PlaySoundEntry(SoundCursor);
        s.eraseChoice = 0;
    }
}

void EraseDoneFrame() {
    OptionsStateRecord& s = OptionsState;
    if (s.boxFrame == 0) {
        if (Read(DoneActions) != ActNone) {
            PlaySoundEntry(SoundChoose);
            s.boxFrame = 1;
        }
        return;
    }
    s.boxFrame++;
    if (s.boxFrame == 3) s.mode = OptionsMenu;
}

// ---- drawing ------------------------------------------------------------------------------------

bool Blinking(int32_t period) { return OptionsState.blink % (2 * period) < period; }

// A dot at 2 x (centre + the whole units of a point on the circle).
void DrawDot(int32_t cx, int32_t cy, int32_t radius, double angle) {
    const int32_t x = cx + static_cast<int32_t>(radius * std::cos(angle));
    const int32_t y = cy + static_cast<int32_t>(radius * std::sin(angle));
    DrawScreenPicture(OptionTiles[6], 2 * x, 2 * y);
}

void DrawBackground() {
    const OptionsStateRecord& s = OptionsState;
    for (int32_t y = 16; y < 480; y += 32) {
        for (int32_t x = 16; x < 640; x += 32) DrawScreenPicture(OptionTiles[0], x, y);
    }
    DrawScreenPicture(OptionRing, 542, 368);
    for (int32_t k = 0; k < 3; k++) DrawDot(260, 181, 10, (s.blink + 30 + 40 * k) * Pi / 60);
    for (int32_t k = 0; k < 6; k++) DrawDot(260, 181, 20, (s.blink + 20 * k) * Pi / 60);
    for (int32_t k = 0; k < 4; k++) DrawDot(291, 195, 12, (5 + 20 * k - s.spin) * Pi / 40);

    for (int32_t y : {16, 80, 240, 336}) {
        for (int32_t x = 176; x <= 624; x += 32) DrawScreenPicture(OptionTiles[2], x, y);
    }
    for (int32_t y = 16; y <= 432; y += 32) {
        DrawScreenPicture(OptionTiles[1], 240, y);
        DrawScreenPicture(OptionTiles[1], 400, y);
        DrawScreenPicture(OptionTiles[3], 528, y);
    }
    for (int32_t k = 0; k < 10; k++) DrawScreenPicture(OptionIcons[1], 112, 48 * k);
}

int32_t ItemIcon(int32_t item) {
    if (item == ItemScreenMode) return SaveData.fullScreen == 0 ? 5 : 6;
    if (item == ItemTextMode) return SaveData.plainText == 0 ? 9 : 10;
    if (item == ItemReturnToMenu) return 7;
    if (item == ItemEraseSaveData) return 8;
    return item + 2;
}

void DrawItems() {
    const OptionsStateRecord& s = OptionsState;
    for (int32_t item = 0; item < OptionsItemCount; item++) {
        if (item == s.cursor) {
            GraphicsSetBlendMode(0, 0);
        } else {
            GraphicsSetBlendMode(1, 128);
        }
        DrawScreenPicture(OptionIcons[ItemIcon(item)], 112, 96 + 48 * item);
    }
    GraphicsSetBlendMode(0, 0);
    DrawScreenPicture(OptionIcons[0], 112, 96 + 48 * s.cursor);
    for (int32_t x = 16; x < 640; x += 32) DrawScreenPicture(OptionTiles[4], x, 464);
}

// The numbers are 1 to 28: config.dat's values outside the pad's button bits never load.
void DrawButtonNumber(int32_t number, int32_t y) {
    const std::string digits = std::to_string(number);
    DrawGlyphText(digits.c_str(), number > 9 ? 288 : 292, y);
}

void DrawTable() {
    const OptionsStateRecord& s = OptionsState;
    DrawGlyphText("KEY", 220, 24);
    if (PadConnected()) DrawGlyphText("PAD", 284, 24);
    for (int32_t row = 0; row < PadRowCount; row++) {
        DrawGlyphText(RowLabels[row], 132, RowY[row]);
        if (row < KeyRowCount) {
            DrawGlyph(KeyCodeToGlyph(s.workKeys[row]), 228, RowY[row]);
        } else {
            DrawGlyphText("ESC", 220, RowY[row]);
        }
        DrawButtonNumber(s.workButtons[row], RowY[row]);
    }
}

const std::string& MenuHelp(int32_t item) {
    if (item == ItemScreenMode && SaveData.fullScreen != 0) return Texts.fullScreenHelp;
    if (item == ItemTextMode && SaveData.plainText != 0) return Texts.plainTextHelp;
    return Texts.menuHelp[item];
}

void DrawHelp(const std::string& text) { TextDraw(8, 452, text.c_str(), GraphicsMakeColor(255, 255, 255), 0); }

// Screen heights of the row mark, by row of the configuration table.
constexpr int32_t RowMarkY[PadRowCount] = {112, 144, 176, 208, 272, 304, 368};

void DrawModeHelp() {
    const OptionsStateRecord& s = OptionsState;
    switch (s.mode) {
        case OptionsWipeIn:
        case OptionsMenu:
        case OptionsWipeOut:
            DrawHelp(MenuHelp(s.cursor));
            if (s.cursor <= ItemPadConfig && Blinking(15)) DrawScreenPicture(OptionTiles[12], 200, 96 + 48 * s.cursor);
            break;
        case OptionsKeyConfig:
            DrawHelp(Texts.keyModeHelp);
            if (Blinking(15)) DrawScreenPicture(OptionTiles[13], 200, 96);
            DrawScreenPicture(OptionTiles[5], 456, RowMarkY[s.keyRow]);
            break;
        case OptionsPadConfig:
            DrawHelp(Texts.padModeHelp);
            if (Blinking(15)) DrawScreenPicture(OptionTiles[13], 200, 144);
            DrawScreenPicture(OptionTiles[5], 586, RowMarkY[s.padRow]);
            break;
        default:
            break;
    }
}

// A box of one, three or five rows of fill around y 208, with its edges above and below and its
// ends beside every row, the edges' rows too, so that ends and edges meet at the corners.
void DrawBox(int32_t rows) {
    const int32_t top = 208 - 32 * (rows / 2);
    const int32_t bottom = 208 + 32 * (rows / 2);
    for (int32_t y = top; y <= bottom; y += 32) {
        for (int32_t x = 144; x <= 496; x += 32) DrawScreenPicture(OptionTiles[7], x, y);
    }
    for (int32_t x = 144; x <= 496; x += 32) {
        DrawScreenPicture(OptionTiles[10], x, top - 32);
        DrawScreenPicture(OptionTiles[11], x, bottom + 32);
    }
    for (int32_t y = top - 32; y <= bottom + 32; y += 32) {
        DrawScreenPicture(OptionTiles[8], 112, y);
        DrawScreenPicture(OptionTiles[9], 528, y);
    }
}

// Rows of the box by boxFrame: the confirmation opens over 1 to 3 and closes over 4 and 5, the
// notice closes over 1 and 2.
constexpr int32_t ConfirmBoxRows[BoxClosed + 1] = {0, 1, 3, 5, 3, 1, 0};
constexpr int32_t DoneBoxRows[3] = {5, 3, 1};

void DrawEraseBox() {
    const OptionsStateRecord& s = OptionsState;
    if (s.mode == OptionsEraseConfirm) {
        const int32_t rows = ConfirmBoxRows[s.boxFrame];
        if (rows > 0) DrawBox(rows);
        if (s.boxFrame != BoxOpen) return;
        TextDraw(136, 168, Texts.eraseQuestion.c_str(), GraphicsMakeColor(255, 0, 0), 0);
        if (s.eraseChoice == 1) {
            DrawGlyphText("YES", 104, 120);
            if (Blinking(15)) DrawScreenPicture(OptionTiles[12], 320, 240);
        } else {
            DrawGlyphText("NO", 204, 120);
            if (Blinking(15)) DrawScreenPicture(OptionTiles[13], 320, 240);
        }
    } else if (s.mode == OptionsEraseDone && s.boxFrame < 3) {
        DrawBox(DoneBoxRows[s.boxFrame]);
        if (s.boxFrame == 0) TextDraw(168, 168, Texts.eraseDone.c_str(), GraphicsMakeColor(255, 255, 255), 0);
    }
}

}  // namespace

void OptionsScreenSetup() {
    LoadPictureTiles(PictureOptionicon, OptionIcons);
    LoadPictureTiles(PictureOptiontile, OptionTiles);
    OptionRing = LoadPicture(PictureOptionring);
    ConvertTexts();
    OptionsState = OptionsStateRecord{};
    FillWorkingCopies();
}

int32_t OptionsScreenFrame() {
    OptionsStateRecord& s = OptionsState;
    if (s.mode == OptionsWipeIn && StepWipeIn()) s.mode = OptionsMenu;
    switch (s.mode) {
        case OptionsMenu: MenuFrame(); break;
        case OptionsKeyConfig: KeyConfigFrame(); break;
        case OptionsPadConfig: PadConfigFrame(); break;
        case OptionsEraseConfirm: EraseConfirmFrame(); break;
        case OptionsEraseDone: EraseDoneFrame(); break;
        default: break;
    }
    s.blink = (s.blink + 1) % 120;
    s.spin = (s.spin + 1) % 80;

    DrawBackground();
    DrawItems();
    DrawTable();
    DrawModeHelp();
    DrawEraseBox();
    if (s.mode == OptionsWipeIn) DrawWipeIn();
    if (s.mode == OptionsWipeOut && StepWipeOut()) return 1;
    return 0;
}

void OptionsScreenTeardown() {
    DeleteScreenPictures(OptionIcons);
    DeleteScreenPictures(OptionTiles);
    DeleteScreenPictures(&OptionRing, 1);
}
