// The one default font, found through fontconfig and drawn with SDL_ttf, with a cache of
// rendered texts.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/sdl_internal.h"
#include "platform/text.h"

namespace {

// The kit's defaults until the game sets its own.
constexpr int32_t DefaultFontSize = 16;
constexpr int32_t DefaultFontType = 0;

int32_t FontSize = DefaultFontSize;
std::string FontFace;  // UTF-8
int32_t FontType = DefaultFontType;
TTF_Font* Font = nullptr;
bool FontChosen = false;  // Font is up to date with the settings above
bool NoFontReported = false;

struct FontFile {
    std::string path;  // empty when nothing fits
    int index = 0;
};
std::map<std::string, FontFile> FacesFound;
// Opened fonts by file, index and size; they stay open until the platform shuts down.
std::map<std::tuple<std::string, int, int32_t>, TTF_Font*> OpenFonts;

struct RenderedText {
    SDL_Texture* texture;
    int width, height;
    int64_t lastUsed;  // the frame it was last drawn in
};
std::unordered_map<std::string, RenderedText> TextCache;
// A text not drawn for this many frames is let go.
constexpr int64_t TextCacheFrames = 120;

bool CoversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The font fontconfig picks for a family, when it has Japanese.
bool MatchJapaneseFont(const std::string& family, bool askForJapanese, FontFile& found) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (askForJapanese) {
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = CoversJapanese(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// Windows face names are not known to fontconfig on most systems (Debian matches
// "ＭＳ Ｐゴシック" to DejaVu Sans, which has no Japanese): a face without Japanese gives way
// to IPA's proportional gothic, then to any Japanese sans-serif.
const FontFile& FindFace(const std::string& face) {
    auto known = FacesFound.find(face);
    if (known != FacesFound.end()) return known->second;
    FontFile found;
    if (!(!face.empty() && MatchJapaneseFont(face, false, found)) && !MatchJapaneseFont("IPAPGothic", false, found))
        MatchJapaneseFont("sans-serif", true, found);
    return FacesFound[face] = found;
}

// A font whose lines are `size` pixels high, as the kit's font of that size.
TTF_Font* OpenSizedFont(const FontFile& file, int32_t size) {
    auto key = std::make_tuple(file.path, file.index, size);
    auto open = OpenFonts.find(key);
    if (open != OpenFonts.end()) return open->second;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (font) {
        int height = TTF_FontHeight(font);
        if (height > 0 && height != size) TTF_SetFontSize(font, int(std::lround(double(size) * size / height)));
    }
    OpenFonts[key] = font;
    return font;
}

TTF_Font* CurrentFont() {
    if (FontChosen) return Font;
    FontChosen = true;
    Font = nullptr;
    if (!Platform.fontsReady || FontSize <= 0) return nullptr;
    const FontFile& file = FindFace(FontFace);
    if (!file.path.empty()) Font = OpenSizedFont(file, FontSize);
    if (!Font) {
        if (!NoFontReported)
            ReportPlatformProblem("no Japanese font, texts are not drawn", "fontconfig found none with lang=ja");
        NoFontReported = true;
        return nullptr;
    }
    // Plain text is hinted to whole pixels, as a bitmap font; anti-aliased text keeps its shapes.
    TTF_SetFontHinting(Font, FontType == 0 ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
    return Font;
}

void ChooseAgain() {
    FontChosen = false;
    TextDropCache();
}

const RenderedText* Render(const char* cp932Text, uint32_t colour) {
    std::string key;
    key.reserve(8 + std::strlen(cp932Text));
    key.push_back(char('0' + FontType));
    key.append(reinterpret_cast<const char*>(&colour), sizeof colour);
    key.append(cp932Text);
    auto cached = TextCache.find(key);
    if (cached != TextCache.end()) {
        cached->second.lastUsed = Platform.presentedFrames;
        return &cached->second;
    }
    TTF_Font* font = CurrentFont();
    if (!font || !Platform.renderer) return nullptr;
    std::string utf8 = Utf8FromCp932(cp932Text);
    SDL_Color color{Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255};
    SDL_Surface* surface = FontType == 0 ? TTF_RenderUTF8_Solid(font, utf8.c_str(), color)
                                         : TTF_RenderUTF8_Blended(font, utf8.c_str(), color);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Platform.renderer, surface);
    RenderedText rendered{texture, surface->w, surface->h, Platform.presentedFrames};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return &(TextCache[key] = rendered);
}

}  // namespace

void TextStart() {
    if (Platform.fontsReady) return;
    if (TTF_Init() != 0) {
        ReportPlatformProblem("no fonts, texts are not drawn", TTF_GetError());
        return;
    }
    Platform.fontsReady = true;
    FontChosen = false;
}

void TextDropCache() {
    for (auto& entry : TextCache) SDL_DestroyTexture(entry.second.texture);
    TextCache.clear();
}

void TextResetSettings() {
    FontSize = DefaultFontSize;
    FontFace.clear();
    FontType = DefaultFontType;
    FontChosen = false;
}

void TextStop() {
    TextDropCache();
    for (auto& entry : OpenFonts)
        if (entry.second) TTF_CloseFont(entry.second);
    OpenFonts.clear();
    Font = nullptr;
    FontChosen = false;
    if (Platform.fontsReady) TTF_Quit();
    Platform.fontsReady = false;
}

void TextEndFrame() {
    if (Platform.presentedFrames % 60 != 0) return;
    for (auto entry = TextCache.begin(); entry != TextCache.end();) {
        if (Platform.presentedFrames - entry->second.lastUsed > TextCacheFrames) {
            SDL_DestroyTexture(entry->second.texture);
            entry = TextCache.erase(entry);
        } else {
            ++entry;
        }
    }
}

int32_t FontSetSize(int32_t size) {
    if (size != FontSize) {
        FontSize = size;
        ChooseAgain();
    }
    return 0;
}

int32_t FontSetFace(const char* cp932Face, int32_t) {
    std::string face = Utf8FromCp932(cp932Face);
    if (face != FontFace) {
        FontFace = face;
        ChooseAgain();
    }
    return 0;
}

int32_t FontSetType(int32_t type) {
    if (type != FontType) {
        FontType = type;
        FontChosen = false;
    }
    return 0;
}

int32_t TextDraw(int32_t x, int32_t y, const char* cp932Text, uint32_t colour, int32_t) {
    if (!cp932Text) return -1;
    if (Platform.skipDrawing) return 0;
    if (Platform.headless) HeadlessTextLog.push_back({x, y, cp932Text, colour});
    if (!*cp932Text) return 0;
    const RenderedText* rendered = Render(cp932Text, colour);
    if (!rendered) return -1;
    ApplyDrawState(rendered->texture, true);
    SDL_Rect target{x, y, rendered->width, rendered->height};
    return SDL_RenderCopy(Platform.renderer, rendered->texture, nullptr, &target);
}

int32_t TextWidth(const char* cp932Text, int32_t byteLength, int32_t) {
    TTF_Font* font = CurrentFont();
    if (!font || !cp932Text || byteLength == 0) return 0;
    std::string utf8 = Utf8FromCp932(cp932Text, byteLength);
    int width = 0;
    if (utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &width, nullptr) != 0) return 0;
    return width;
}
