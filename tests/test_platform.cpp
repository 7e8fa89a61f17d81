// The SDL platform layer, driven headless: drawing, handles, sound voices, random numbers, keys,
// text conversion and fonts.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sdl_internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/text.h"
#include "tests/harness/harness.h"

namespace {

// Tests the SDL platform layer in its headless mode. Helpers write PNG and WAV files into the
// working directory, and the tests load them through the graphics and sound calls. The tests then
// draw, and check the result in one of two ways: by reading pixels back with HeadlessReadPixel, or
// by inspecting the logs of draws, image loads, sounds, music and text that the headless layer
// records. The VirtualPad fixture turns Platform.headless off so that pads are read from SDL
// virtual devices, and turns it back on in TearDown; BlitWithAvx2 is likewise changed and restored
// inside one test.
struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Green{0, 255, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};
// Fully transparent. The bottom right quadrant uses it, so that drawing that quadrant must leave
// whatever is underneath unchanged.
constexpr Rgba Clear{0, 0, 0, 0};
// Opaque ground for the blend test; every expected mix in that test is worked out from this value
// of 100.
constexpr Rgba Grey{100, 100, 100, 255};

// Writes a PNG of width x height whose pixel (x, y) is colourAt(x, y).
template <typename ColourAt>
void WritePicture(const char* file, int width, int height, ColourAt colourAt) {
    // Each pixel of an RGBA32 surface is 4 bytes, but a row may be padded, so rows are addressed
    // through pitch rather than width times 4. A failed ASSERT here returns only from this helper,
    // not from the calling test.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = colourAt(x, y);
            // SDL_MapRGBA packs the colour in the surface's own byte order; memcpy writes it
            // without assuming the row pointer is aligned for a 32-bit store.
            Uint32 pixel = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, &pixel, 4);
        }
    }
    // IMG_SavePNG returns 0 on success.
    ASSERT_EQ(IMG_SavePNG(surface, file), 0);
    SDL_FreeSurface(surface);
}

// 8 x 4 with four 4 x 2 quadrants: red top left, green top right, blue bottom left, and a
// transparent bottom right.
void WriteQuadrants(const char* file) {
    // Pixel x < 4 and y < 2 falls in the red quadrant; for example, (5, 3) is in the transparent
    // one.
    WritePicture(file, 8, 4, [](int x, int y) {
        if (y < 2) return x < 4 ? Red : Green;
        return x < 4 ? Blue : Clear;
    });
}

// A 16-bit mono WAV of silence.
void WriteWav(const char* file) {
    // 64 samples of 2 bytes give 128 data bytes. The RIFF size written next is 36 + 128 = 164: the
    // "WAVE" tag (4), the fmt header (8), the fmt body (16) and the data header (8), plus the
    // data.
    const Uint32 samples = 64, rate = 22050, dataBytes = samples * 2;
    SDL_RWops* out = SDL_RWFromFile(file, "wb");
    ASSERT_NE(out, nullptr);
    SDL_RWwrite(out, "RIFF", 1, 4);
    SDL_WriteLE32(out, 36 + dataBytes);
    SDL_RWwrite(out, "WAVEfmt ", 1, 8);
    SDL_WriteLE32(out, 16);
    SDL_WriteLE16(out, 1);  // PCM
    SDL_WriteLE16(out, 1);  // mono
    SDL_WriteLE32(out, rate);
    // Byte rate = 22050 samples a second times 2 bytes = 44100; the next two fields are the block
    // align (2 bytes a frame) and the sample width (16 bits).
    SDL_WriteLE32(out, rate * 2);
    SDL_WriteLE16(out, 2);
    SDL_WriteLE16(out, 16);
    SDL_RWwrite(out, "data", 1, 4);
    SDL_WriteLE32(out, dataBytes);
    // Zero samples are silence in signed 16-bit PCM.
    for (Uint32 i = 0; i < samples; ++i) SDL_WriteLE16(out, 0);
    SDL_RWclose(out);
}

Rgba PixelAt(int x, int y) {
    // HeadlessReadPixel packs alpha, red, green and blue from the top byte down, so each channel
    // is shifted out of its byte.
    uint32_t argb = HeadlessReadPixel(x, y);
    return Rgba{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

// Only red, green and blue are compared, each within tolerance, so a draw that leaves a different
// alpha in the back buffer still passes. EXPECT rather than ASSERT reports every wrong channel.
void ExpectPixel(int x, int y, Rgba want, int tolerance = 0) {
    Rgba got = PixelAt(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
}

// What ScreenClear leaves; other tests read the same cleared pixel as 0xff000000.
constexpr Rgba Black{0, 0, 0, 255};

// Adds nothing to HarnessTest; each TEST_F gets the harness's headless platform.
class PlatformTest : public HarnessTest {};

TEST_F(PlatformTest, PictureDrawnCentredScaledAndTurned) {
    WriteQuadrants("quadrants.png");
    // The second argument is 0 in every load here. A loaded picture gets a positive handle; a
    // missing file gives -1.
    int32_t handle = GraphicsLoadImage("quadrants.png", 0);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(ScreenClear(), 0);
    // At scale 1 centred on (100, 100) the picture covers x 96..103, y 98..101.
    GraphicsDrawScaledRotated(100, 100, 1.0, 0.0, handle, 1, 0);
    // At scale 2 centred on (200, 100): x 192..207, y 96..103.
    GraphicsDrawScaledRotated(200, 100, 2.0, 0.0, handle, 1, 0);
    // Turned a quarter clockwise at scale 2 on (300, 100): 8 wide, 16 high, x 296..303,
    // y 92..107, the top left quadrant now at the top right.
    GraphicsDrawScaledRotated(300, 100, 2.0, M_PI / 2, handle, 1, 0);
    // Saves the frame for a person to look at; nothing below depends on it.
    HarnessScreenshot("platform_quadrants");

    struct Probe {
        int x, y;
        Rgba colour;
    };
    // Each group of eight checks a pixel inside each quadrant, then one pixel just past each edge,
    // which must still be black. For example, (95, 98) is one left of the scale-1 picture's first
    // column at 96, and (192, 96) is the exact top left corner of the scale-2 picture. In the
    // turned picture, blue (which was bottom left) is now top left, and the clear quadrant is
    // bottom left.
    const Probe probes[] = {
        {96, 98, Red},    {103, 98, Green},  {96, 101, Blue},  {103, 101, Black}, {95, 98, Black},
        {104, 98, Black}, {100, 97, Black},  {100, 102, Black},
        {193, 97, Red},   {206, 97, Green},  {193, 102, Blue},  {206, 102, Black}, {191, 97, Black},
        {208, 97, Black}, {192, 96, Red},    {207, 103, Black},
        {302, 94, Red},   {302, 105, Green}, {297, 94, Blue},   {297, 105, Black}, {295, 100, Black},
        {304, 100, Black}, {300, 91, Black}, {300, 108, Black},
    };
    // The default tolerance of 0 makes every probe exact, so an off-by-one edge or a rounding
    // change in scaling fails here.
    for (const Probe& probe : probes) ExpectPixel(probe.x, probe.y, probe.colour);
}

TEST_F(PlatformTest, BlendModesAndBrightnessMixOverWhatIsDrawn) {
    WriteQuadrants("quadrants.png");
    WritePicture("grey.png", 4, 4, [](int, int) { return Grey; });
    int32_t picture = GraphicsLoadImage("quadrants.png", 0);
    // The 4 x 4 grey picture, drawn below at scale 10, covers 40 x 40 pixels, x 80..119 and y
    // 80..119. That fully encloses the scale-2 picture's x 92..107, y 96..103.
    int32_t ground = GraphicsLoadImage("grey.png", 0);
    ASSERT_GT(picture, 0);
    ASSERT_GT(ground, 0);

    struct Case {
        const char* name;
        int32_t mode, value;
        int32_t r, g, b;
        Rgba onRed, onGreen;  // what shows where the red and green quadrants land
    };
    // Worked values for alpha 128: red = 255 * 128/255 + 100 * 127/255 ≈ 128 + 50 = 178, and the
    // zero channels give 100 * 127/255 ≈ 50. Additive 128 adds 128 to the ground's 100, giving
    // 228. Out-of-range inputs are clamped to 0..255: alpha -1 becomes 0 and only grey shows, 300
    // becomes 255 and the draw is opaque, and a brightness of 999 acts as 255. The blue brightness
    // of -5 acts as 0, which changes nothing because the red and green quadrants have no blue.
    const Case cases[] = {
        {"none", 0, 255, 255, 255, 255, Red, Green},
        {"alpha 128", 1, 128, 255, 255, 255, {178, 50, 50, 255}, {50, 178, 50, 255}},
        {"additive 128", 2, 128, 255, 255, 255, {228, 100, 100, 255}, {100, 228, 100, 255}},
        {"brightness red", 0, 255, 255, 0, 0, Red, Black},
        {"alpha below range", 1, -1, 255, 255, 255, Grey, Grey},
        {"alpha above range", 1, 300, 255, 255, 255, Red, Green},
        {"brightness above range", 0, 255, 999, 999, -5, {255, 0, 0, 255}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenClear();
        // The ground is always drawn opaque and at full brightness, so the previous case's mode
        // and tint cannot leak into it.
        GraphicsSetBlendMode(0, 255);
        GraphicsSetBrightness(255, 255, 255);
        GraphicsDrawScaledRotated(100, 100, 10.0, 0.0, ground, 1, 0);
        GraphicsSetBlendMode(c.mode, c.value);
        GraphicsSetBrightness(c.r, c.g, c.b);
        GraphicsDrawScaledRotated(100, 100, 2.0, 0.0, picture, 1, 0);
        // (94, 97) lies in the red quadrant (x 92..99, y 96..99) and (105, 97) in the green one. A
        // tolerance of 2 allows for rounding in the mix.
        ExpectPixel(94, 97, c.onRed, 2);
        ExpectPixel(105, 97, c.onGreen, 2);
        // The transparent quadrant leaves the ground as it was.
        ExpectPixel(105, 102, Grey, 0);

        // ScreenClear empties the draw log, so each case records exactly the ground and the
        // picture, and the picture is entry 1.
        ASSERT_EQ(HeadlessDrawCalls().size(), 2u);
        const HeadlessDrawCall& call = HeadlessDrawCalls()[1];
        EXPECT_EQ(call.blendMode, c.mode);
        // The log holds the clamped blend value and brightness, not the raw arguments.
        EXPECT_EQ(call.blendValue, std::clamp(c.value, 0, 255));
        EXPECT_EQ(call.red, std::clamp(c.r, 0, 255));
        EXPECT_EQ(call.blue, std::clamp(c.b, 0, 255));
    }
}

// A row splits into clear, solid and mixed stretches; a clear or solid stretch too short to be
// worth stopping for joins the mixed ones around it.
TEST(PixelRunsTest, RowsSplitIntoStretches) {
    struct Row {
        // Each row's expected runs list the exclusive end column and the kind of each run. Row b
        // shows the cut-off: 16 clear pixels stand as their own run, but 15 solid pixels next to
        // one partial pixel merge into a mixed run ending at 32. In row a, the leading 5 clear
        // pixels likewise become mixed.
        const char* pixels;  // one letter a pixel: '.' clear, '#' solid, '+' partial
        std::vector<std::pair<int32_t, PixelKind>> runs;
    };
    const std::string clear16(16, '.'), solid16(16, '#'), solid15(15, '#'), solid20(20, '#');
    const std::string a = "....." + solid20 + "+++" + std::string(20, '.');
    const std::string b = clear16 + solid15 + "+" + solid16;
    const std::string c = std::string(48, '#');
    std::string d;
    // Alternating 4 clear and 4 solid pixels: no stretch is long enough, so the whole row is one
    // mixed run.
    for (int i = 0; i < 6; ++i) d += "....####";
    const Row rows[] = {
        {a.c_str(), {{5, PixelKind::mixed}, {25, PixelKind::solid}, {28, PixelKind::mixed}, {48, PixelKind::clear}}},
        {b.c_str(), {{16, PixelKind::clear}, {32, PixelKind::mixed}, {48, PixelKind::solid}}},
        {c.c_str(), {{48, PixelKind::solid}}},
        {d.c_str(), {{48, PixelKind::mixed}}},
    };
    // ARGB8888 puts alpha in the top byte, which the pixel fill below relies on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < 4; ++y) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        const std::string pixels = rows[y].pixels;
        ASSERT_EQ(pixels.size(), 48u);
        for (int x = 0; x < 48; ++x) {
            const char p = pixels[size_t(x)];
            // Alpha is 0, 255 or 128 in the top byte; the colour bits are the same for every
            // pixel, so only alpha decides the kind.
            to[x] = (p == '.' ? 0u : p == '#' ? 255u : 128u) << 24 | 0x336699u;
        }
    }
    const PixelRuns found = FindPixelRuns(surface);
    // One start index per row plus a closing one: 4 rows give 5 entries, and row y's runs are
    // runs[rowStart[y]] up to, but not including, runs[rowStart[y + 1]].
    ASSERT_EQ(found.rowStart.size(), 5u);
    for (size_t y = 0; y < 4; ++y) {
        SCOPED_TRACE(testing::Message() << "row " << y);
        std::vector<std::pair<int32_t, PixelKind>> runs;
        for (uint32_t i = found.rowStart[y]; i < found.rowStart[y + 1]; ++i) {
            runs.push_back({found.runs[i].end, found.runs[i].kind});
        }
        EXPECT_EQ(runs, rows[y].runs);
    }
    SDL_FreeSurface(surface);
}

// Unturned draws at scale 1 and 2 go straight into the back buffer: for every blend mode, with
// partial alpha, brightness and fading, clipped at the edges and from a tile inside a sheet, each
// pixel is the one SDL's own blit gives, up to SDL's rounding.
TEST_F(PlatformTest, DrawsIntoTheBackBufferGiveSdlsOwnPixels) {
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed gives the same sheet, grounds and colours
    // on every run, so any failure can be reproduced. Taking bits 16..23 avoids the weak low bits.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 255;
    };
    // A sheet of two 45 x 23 tiles. Its rows hold clear, solid and partial stretches, short and
    // long, at widths that are no multiple of 8; some rows are clear or solid throughout.
    enum Kind { Clear, Solid, Partial };
    struct Band {
        int32_t end;
        Kind kind;
    };
    // Band ends are exclusive, so the widths are 3, 6, 3, 28, 17, 2, 1, 17, 5 and 8 pixels; any
    // column past 90 would fall back to Partial.
    const Band bands[] = {{3, Clear},   {9, Solid},  {12, Partial}, {40, Clear}, {57, Solid},
                          {59, Partial}, {60, Clear}, {77, Solid},   {82, Partial}, {90, Solid}};
    WritePicture("mixed.png", 90, 23, [&](int x, int y) {
        Kind kind = Partial;
        for (const Band& band : bands) {
            if (x < band.end) {
                kind = band.kind;
                break;
            }
        }
        // Rows 2, 9 and 16 are clear across the whole width, and rows 5, 12 and 19 are solid
        // across it.
        if (y % 7 == 2) kind = Clear;
        if (y % 7 == 5) kind = Solid;
        // Partial alpha is kept within 1..254, so a partial pixel is never exactly clear or solid.
        // Alpha is drawn from the generator before red, green and blue, because a braced
        // initializer is evaluated left to right.
        const uint8_t alpha = kind == Clear ? 0 : kind == Solid ? 255 : uint8_t(1 + next() % 254);
        return Rgba{uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha};
    });
    const int32_t whole = GraphicsLoadImage("mixed.png", 0);
    ASSERT_GT(whole, 0);
    int32_t tiles[2] = {};
    // Two 45 x 23 tiles in two columns and one row: tiles[1] is the right half of the sheet, x
    // 45..89.
    ASSERT_EQ(GraphicsLoadImageTiles("mixed.png", 2, 2, 1, 45, 23, tiles, 0), 0);
    SDL_Surface* loaded = IMG_Load("mixed.png");
    ASSERT_NE(loaded, nullptr);
    // The reference copy uses the back buffer's pixel format, so SDL blits it with no format
    // conversion.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    SDL_Surface* doubled = SDL_CreateRGBSurfaceWithFormat(0, 180, 46, 32, SDL_PIXELFORMAT_ARGB8888);
    // With blending off, SDL_BlitScaled copies each pixel's alpha into the 180 x 46 doubled copy
    // instead of mixing it over the new surface's empty pixels.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture, nullptr, doubled, nullptr);
    // Platform.backBuffer is a surface, so its pixels can be written and read directly, outside
    // the renderer.
    SDL_Surface* back = Platform.backBuffer;
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, back->w, back->h, 32, SDL_PIXELFORMAT_ARGB8888);

    struct Case {
        int32_t blendMode, blendValue, transparent;
        SDL_BlendMode sdlMode;
        int32_t alpha;
        double scale;
        int32_t x, y;
        int32_t red, green, blue;
        int32_t tile;  // -1 for the whole sheet
    };
    // Each case pairs the platform's blend mode and value with the SDL mode and alpha modulation
    // expected to give the same pixels. Mode 0 with transparent set to 0 becomes
    // SDL_BLENDMODE_NONE, a plain copy. Positions such as (5, 470), (636, 476) and (633, 8) put
    // the picture partly off screen, so clipping is checked at every edge.
    const Case cases[] = {
        {0, 0, 1, SDL_BLENDMODE_BLEND, 255, 1.0, 100, 100, 255, 255, 255, -1},
        {0, 0, 1, SDL_BLENDMODE_BLEND, 255, 2.0, 5, 470, 255, 255, 255, -1},
        {0, 0, 1, SDL_BLENDMODE_BLEND, 255, 2.0, 20, 200, 255, 255, 255, 1},
        {0, 0, 1, SDL_BLENDMODE_BLEND, 255, 1.0, 610, 10, 255, 255, 255, 1},
        {0, 0, 0, SDL_BLENDMODE_NONE, 255, 2.0, 630, 8, 255, 255, 255, -1},
        {1, 90, 1, SDL_BLENDMODE_BLEND, 90, 2.0, 320, 240, 255, 255, 255, -1},
        {1, 200, 1, SDL_BLENDMODE_BLEND, 200, 1.0, 3, 3, 120, 200, 60, -1},
        {1, 170, 1, SDL_BLENDMODE_BLEND, 170, 2.0, 7, 33, 255, 90, 255, 1},
        {2, 255, 1, SDL_BLENDMODE_ADD, 255, 2.0, 400, 300, 255, 255, 255, -1},
        {2, 130, 1, SDL_BLENDMODE_ADD, 130, 1.0, 636, 476, 80, 255, 160, -1},
        {2, 60, 1, SDL_BLENDMODE_ADD, 60, 2.0, 633, 8, 255, 255, 255, 1},
    };
    // The rows built for AVX2 where the processor has them, and the SSE2 ones in any case.
    const bool withAvx2 = BlitWithAvx2;
    // The SSE2 rows are always tested; the AVX2 rows only when BlitWithAvx2 was already on, which
    // is restored after the loop.
    for (const bool avx2 : {false, true}) {
        if (avx2 && !withAvx2) continue;
        BlitWithAvx2 = avx2;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.blendMode << " value " << c.blendValue << " scale " << c.scale
                                            << " at " << c.x << "," << c.y << " tile " << c.tile
                                            << (avx2 ? " AVX2" : " SSE2"));
            ASSERT_EQ(ScreenClear(), 0);
            // Flushing makes the renderer's pending work land in the back buffer before the test
            // overwrites those pixels by hand.
            SDL_RenderFlush(Platform.renderer);
            auto* ground = static_cast<uint32_t*>(back->pixels);
            // A random ground, including its alpha byte, makes every blend mode mix over a
            // different pixel at each position.
            for (int i = 0; i < back->w * back->h; ++i) ground[i] = next() << 24 | next() << 16 | next() << 8 | next();
            // The expected surface starts as a row-by-row copy of the ground, since the two
            // pitches may differ.
            for (int y = 0; y < back->h; ++y) {
                std::memcpy(static_cast<uint8_t*>(expected->pixels) + y * expected->pitch,
                            static_cast<uint8_t*>(back->pixels) + y * back->pitch, size_t(back->w) * 4);
            }

            SDL_Surface* source = c.scale == 2.0 ? doubled : picture;
            const int32_t scale = int32_t(c.scale);
            SDL_Rect part{0, 0, source->w, source->h};
            // Tiles are cut out of the pre-scaled source. For example, tile 1 at scale 2 is x
            // 90..179 of the doubled sheet, 90 wide and 46 high.
            if (c.tile >= 0) part = SDL_Rect{c.tile * 45 * scale, 0, 45 * scale, 23 * scale};
            SDL_SetSurfaceBlendMode(source, c.sdlMode);
            SDL_SetSurfaceAlphaMod(source, Uint8(c.alpha));
            SDL_SetSurfaceColorMod(source, Uint8(c.red), Uint8(c.green), Uint8(c.blue));
            // The centre gives the top left corner. For example, the whole sheet at scale 1 on
            // (100, 100) starts at x 100 - 45 = 55 and y 100 - 11 = 89. SDL_BlitSurface clips the
            // target rectangle to the surface, which is the expected result at the screen edges.
            SDL_Rect target{c.x - part.w / 2, c.y - part.h / 2, part.w, part.h};
            SDL_BlitSurface(source, &part, expected, &target);

            GraphicsSetBlendMode(c.blendMode, c.blendValue);
            GraphicsSetBrightness(c.red, c.green, c.blue);
            GraphicsDrawScaledRotated(c.x, c.y, c.scale, 0.0, c.tile >= 0 ? tiles[c.tile] : whole, c.transparent, 0);
            // Restores opaque drawing at full brightness, so the next case, and the ScreenClear
            // that starts it, begin from the same state.
            GraphicsSetBlendMode(0, 0);
            GraphicsSetBrightness(255, 255, 255);
            // Flushing makes the platform's draw reach the back buffer before the comparison reads
            // it.
            SDL_RenderFlush(Platform.renderer);

            int32_t worst = 0;
            for (int y = 0; y < back->h; ++y) {
                for (int x = 0; x < back->w; ++x) {
                    uint32_t got, want;
                    std::memcpy(&got, static_cast<uint8_t*>(back->pixels) + y * back->pitch + x * 4, 4);
                    std::memcpy(&want, static_cast<uint8_t*>(expected->pixels) + y * expected->pitch + x * 4, 4);
                    // Shifts 0, 8 and 16 compare blue, green and red; the alpha byte of the back
                    // buffer is not compared.
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int32_t diff = std::abs(int32_t(got >> shift & 255) - int32_t(want >> shift & 255));
                        worst = std::max(worst, diff);
                    }
                }
            }
            // A difference of up to 2 in any channel covers SDL's rounding in blending and colour
            // modulation.
            EXPECT_LE(worst, 2);
        }
    }
    BlitWithAvx2 = withAvx2;
    SDL_FreeSurface(expected);
    SDL_FreeSurface(doubled);
    SDL_FreeSurface(picture);
}

TEST_F(PlatformTest, HandlesAreNeverReusedAndDeadHandlesDrawNothing) {
    WriteQuadrants("quadrants.png");
    EXPECT_EQ(GraphicsLoadImage("missing.png", 0), -1);
    int32_t first = GraphicsLoadImage("quadrants.png", 0);
    int32_t second = GraphicsLoadImage("quadrants.png", 0);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    int32_t width = 0, height = 0;
    EXPECT_EQ(GraphicsGetSize(first, &width, &height), 0);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);

    // A handle can be deleted only once. Zero, negative and already deleted handles all give -1.
    EXPECT_EQ(GraphicsDeleteHandle(first, 0), 0);
    EXPECT_EQ(GraphicsDeleteHandle(first, 0), -1);
    EXPECT_EQ(GraphicsDeleteHandle(0, 0), -1);
    EXPECT_EQ(GraphicsDeleteHandle(-1, 0), -1);
    // A failed size query still writes 0 to the outputs, so stale sizes are not left behind.
    EXPECT_EQ(GraphicsGetSize(first, &width, &height), -1);
    EXPECT_EQ(width, 0);
    // The new handle is above every handle issued so far, including the deleted one, so a stale
    // handle never names a new picture.
    int32_t third = GraphicsLoadImage("quadrants.png", 0);
    EXPECT_GT(third, second);

    ScreenClear();
    // A dead handle, 0, -1 and a handle never issued are each drawn at scale 4. Had any of them
    // drawn the picture, it would cover x 84..115 and y 92..107, inside the probed box.
    for (int32_t handle : {first, 0, -1, third + 100}) GraphicsDrawScaledRotated(100, 100, 4.0, 0.0, handle, 1, 0);
    for (int y = 90; y <= 110; ++y)
        for (int x = 80; x <= 120; ++x) {
            ASSERT_EQ(HeadlessReadPixel(x, y), 0xff000000u) << x << "," << y;
        }
    // The draws are still recorded, with no picture behind them.
    ASSERT_EQ(HeadlessDrawCalls().size(), 4u);
    // The draw by the deleted handle is logged with an empty file name.
    EXPECT_EQ(HeadlessDrawCalls()[0].file, "");
    // The second picture is untouched by the deletion of the first.
    GraphicsDrawScaledRotated(100, 100, 1.0, 0.0, second, 1, 0);
    // (96, 98) is the top left pixel of the scale-1 picture on (100, 100).
    ExpectPixel(96, 98, Red);
}

TEST_F(PlatformTest, TilesAreCutRowByRowLeftToRight) {
    // Three columns and two rows of 4 x 4 tiles, each of its own colour.
    const Rgba tileColours[6] = {Red, Green, Blue, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    // The tile index is (y / 4) * 3 + x / 4. For example, pixel (5, 6) is in tile 1 * 3 + 1 = 4.
    WritePicture("tiles.png", 12, 8, [&](int x, int y) { return tileColours[(y / 4) * 3 + x / 4]; });
    int32_t handles[5];
    // Asks for 5 of the 3 x 2 grid, so the sixth tile is not cut. Tiles are taken along each row
    // first, which makes handle 3 the first tile of the second row.
    ASSERT_EQ(GraphicsLoadImageTiles("tiles.png", 5, 3, 2, 4, 4, handles, 0), 0);
    ScreenClear();
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_GT(handles[i], 0);
        if (i > 0) {
            EXPECT_GT(handles[i], handles[i - 1]);
        }
        // Tile i is drawn centred on (20 + 20i, 20), so each centre pixel shows that tile's
        // colour.
        GraphicsDrawScaledRotated(20 + 20 * i, 20, 1.0, 0.0, handles[i], 1, 0);
    }
    for (int32_t i = 0; i < 5; ++i) ExpectPixel(20 + 20 * i, 20, tileColours[i]);
    ASSERT_EQ(HeadlessDrawCalls().size(), 5u);
    // The draw log keeps the tile index and the sheet's file for each tile handle.
    EXPECT_EQ(HeadlessDrawCalls()[3].tile, 3);
    EXPECT_EQ(HeadlessDrawCalls()[3].file, "tiles.png");

    ASSERT_FALSE(HeadlessImageLoads().empty());
    // The load log holds the tiling asked for, together with the whole sheet's size of 12 x 8.
    const HeadlessImageLoad& load = HeadlessImageLoads().back();
    EXPECT_EQ(load.count, 5);
    EXPECT_EQ(load.columns, 3);
    EXPECT_TRUE(load.loaded);
    EXPECT_EQ(load.width, 12);
    EXPECT_EQ(load.height, 8);

    // Deleting one tile leaves its siblings drawable.
    GraphicsDeleteHandle(handles[0], 0);
    ScreenClear();
    GraphicsDrawScaledRotated(40, 20, 1.0, 0.0, handles[1], 1, 0);
    ExpectPixel(40, 20, Green);

    // A picture too small for its tiling, or missing, gives no tiles at all.
    int32_t refused[4] = {7, 7, 7, 7};
    // 4 columns of 4 pixels need 16 pixels of width and the sheet has 12, so the load is refused.
    // Every output slot is overwritten with -1, replacing the 7s.
    EXPECT_EQ(GraphicsLoadImageTiles("tiles.png", 4, 4, 1, 4, 4, refused, 0), -1);
    for (int32_t h : refused) EXPECT_EQ(h, -1);
    EXPECT_EQ(GraphicsLoadImageTiles("missing.png", 2, 2, 1, 4, 4, refused, 0), -1);
    // A missing file is still logged, with loaded false.
    EXPECT_FALSE(HeadlessImageLoads().back().loaded);
}

TEST_F(PlatformTest, EachPlayTakesTheNextVoiceInTurn) {
    WriteWav("beep.wav");
    // The second argument gives the sound three voices.
    int32_t handle = SoundLoad("beep.wav", 3, -1);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(SoundLoad("missing.wav", 3, -1), -1);
    // Four plays over three voices take voices 0, 1 and 2, then wrap back to 0.
    for (int32_t i = 0; i < 4; ++i) SoundPlay(handle, 1, 1);
    // Plays with invalid handles are still logged, with voice -1; that makes 4 + 2 = 6 entries.
    SoundPlay(-1, 1, 1);
    SoundPlay(0, 1, 1);
    const std::vector<HeadlessSoundCall>& calls = HeadlessSoundCalls();
    ASSERT_EQ(calls.size(), 6u);
    const int32_t voices[] = {0, 1, 2, 0};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[size_t(i)].handle, handle);
        EXPECT_EQ(calls[size_t(i)].voice, voices[i]);
        EXPECT_EQ(calls[size_t(i)].file, "beep.wav");
    }
    EXPECT_EQ(calls[4].voice, -1);
    EXPECT_EQ(calls[5].voice, -1);
    // A second sound cycles its own voices.
    int32_t other = SoundLoad("beep.wav", 2, -1);
    // A new sound starts at its own voice 0, whatever voice the first sound is on.
    SoundPlay(other, 1, 1);
    EXPECT_EQ(HeadlessSoundCalls().back().voice, 0);
}

TEST_F(PlatformTest, SongsAreRecordedWithTheirFiles) {
    // Opening the device is the first logged call, so the six entries are open, add, play, play,
    // stop and close.
    GGS4OpenDevice(-1100, nullptr);
    GGS4AddListFromFileA("music/title.mid", 1, 3);
    // The played entry takes its file from the list added under 3.
    GGS4Play(17, 3, 0, 2000, 0);
    // Nothing was added under 9, so this play is logged with an empty file.
    GGS4Play(17, 9, 0, 0, 0);
    GGS4Stop(3000);
    GGS4CloseDevice();
    const std::vector<HeadlessMusicCall>& calls = HeadlessMusicCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].op, "add");
    EXPECT_EQ(calls[1].a, 3);
    EXPECT_EQ(calls[2].op, "play");
    EXPECT_EQ(calls[2].b, 2000);
    EXPECT_EQ(calls[2].file, "music/title.mid");
    EXPECT_EQ(calls[3].file, "");
    EXPECT_EQ(calls[4].op, "stop");
    EXPECT_EQ(calls[4].a, 3000);
    EXPECT_EQ(calls[5].op, "close");
}

// The first outputs of MT19937 with its default seed 5489, and with seed 1.
constexpr uint32_t DefaultSeedOutputs[] = {3499211612u, 581869302u, 3890346734u};
constexpr uint32_t SeedOneFirstOutput = 1791095845u;

// Multiplies the 32-bit output by max + 1 and keeps the top 32 bits, giving 0..max inclusive. For
// example, max 99 maps 3499211612 to 349921161200 >> 32 = 81. Max 0 always gives 0, and max
// 0x7fffffff gives output >> 1; 64-bit arithmetic keeps max + 1 from overflowing.
int32_t Scaled(uint32_t output, int32_t max) { return int32_t((uint64_t(output) * (uint64_t(max) + 1)) >> 32); }

TEST_F(PlatformTest, RandomNumbersFollowMt19937) {
    const int32_t maxima[] = {99, 0, 0x7fffffff};
    // The first three draws consume the default sequence in order, whatever maximum each one uses.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(RandomUpTo(maxima[i]), Scaled(DefaultSeedOutputs[i], maxima[i]));
    }
    // Reseeding restarts the sequence, and seeding 5489 gives the default sequence again from its
    // first output.
    RandomSeed(1);
    EXPECT_EQ(RandomUpTo(255), Scaled(SeedOneFirstOutput, 255));
    RandomSeed(5489);
    EXPECT_EQ(RandomUpTo(1000), Scaled(DefaultSeedOutputs[0], 1000));
    EXPECT_EQ(RandomUpTo(1000), Scaled(DefaultSeedOutputs[1], 1000));
    // A fresh platform starts the default sequence again.
    HeadlessReset();
    EXPECT_EQ(RandomUpTo(7), Scaled(DefaultSeedOutputs[0], 7));
}

TEST_F(PlatformTest, KeysUseDirectInputScanCodes) {
    struct Key {
        SDL_Scancode sdl;
        const char* name;
        int32_t scanCode;
    };
    const Key keys[] = {
        {SDL_SCANCODE_UP, "up", 200},    {SDL_SCANCODE_RIGHT, "right", 205}, {SDL_SCANCODE_DOWN, "down", 208},
        {SDL_SCANCODE_LEFT, "left", 203}, {SDL_SCANCODE_Z, "z", 44},          {SDL_SCANCODE_X, "x", 45},
        {SDL_SCANCODE_C, "c", 46},       {SDL_SCANCODE_LSHIFT, "lshift", 42}, {SDL_SCANCODE_ESCAPE, "esc", 1},
        {SDL_SCANCODE_RETURN, "enter", 28}, {SDL_SCANCODE_SPACE, "space", 57}, {SDL_SCANCODE_INTERNATIONAL3, "", 0x7D},
    };
    // Each key must map the same way from SDL and, where it has one, from its name; the empty name
    // skips the name lookup.
    for (const Key& key : keys) {
        EXPECT_EQ(InputScanCodeFromSdl(key.sdl), key.scanCode) << SDL_GetScancodeName(key.sdl);
        if (*key.name) {
            EXPECT_EQ(InputScanCodeFromName(key.name), key.scanCode) << key.name;
        }
    }
    // A name made of digits is read as the code itself; an unknown name gives 0.
    EXPECT_EQ(InputScanCodeFromName("44"), 44);
    EXPECT_EQ(InputScanCodeFromName("no such key"), 0);

    HarnessHoldKey(44);
    HarnessHoldKey(200);
    EXPECT_EQ(InputKeyDown(44), 1);
    EXPECT_EQ(InputKeyDown(45), 0);
    // Codes outside 0..255 read as released rather than indexing past the key table.
    EXPECT_EQ(InputKeyDown(-1), 0);
    EXPECT_EQ(InputKeyDown(256), 0);
    // One byte per code, 1 while held, so the sum counts the held keys.
    uint8_t all[256];
    InputAllKeys(all);
    int32_t down = 0;
    for (uint8_t key : all) down += key;
    EXPECT_EQ(down, 2);
    EXPECT_EQ(all[200], 1);
    HarnessReleaseKey(44);
    EXPECT_EQ(InputKeyDown(44), 0);
}

TEST_F(PlatformTest, PadOneReadsTheInjectedPad) {
    // With no injected pad, the count is 0 and any pad reads as 0.
    EXPECT_EQ(PadCount(), 0);
    EXPECT_EQ(PadGetState(1), 0);
    HeadlessSetPad(true, (1u << 3) | (1u << 5), 0, -1000, 0);
    EXPECT_EQ(PadCount(), 1);
    EXPECT_EQ(PadGetState(1), int32_t((1u << 3) | (1u << 5)));
    // Only pad 1 exists; pad 2 still reads 0.
    EXPECT_EQ(PadGetState(2), 0);
    // Seeded with 5 so the check shows that PadGetAnalog overwrote both outputs.
    int32_t x = 5, y = 5;
    PadGetAnalog(&x, &y, 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -1000);
    PadRawState raw;
    PadGetRawState(1, &raw);
    // pov[1] is -1, the value the virtual pad tests also give for a centred hat.
    EXPECT_EQ(raw.pov[0], 0);
    EXPECT_EQ(raw.pov[1], -1);
}

// Pads read through SDL's own input path: a virtual device stands in for the pad, and the
// platform reads devices instead of the injected pad meanwhile.
class VirtualPad : public PlatformTest {
protected:
    void TearDown() override {
        // Input is stopped before the device is closed, and the joystick is closed before its
        // virtual device is detached. Turning headless back on makes later tests read the injected
        // pad again.
        InputStop();
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
        Platform.headless = true;
    }
    // Plugs in a device with SDL's button and axis numbering, as the hot-plug event does.
    void Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        // The joystick subsystems are started per test, because TearDown shuts them down.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        device = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(device, 0) << SDL_GetError();
        // Headless is turned off before the added event, so the platform opens the real SDL
        // device.
        Platform.headless = false;
        SDL_Event added{};
        added.type = SDL_JOYDEVICEADDED;
        added.jdevice.which = device;
        InputHandleEvent(added);
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr);
        // The button count is kept so that Set can release every button.
        buttonCount = buttons;
    }
    // Sets the device's state and has SDL take it in; the hat only where the device has one.
    void Set(std::initializer_list<int> buttons, std::initializer_list<std::pair<int, Sint16>> axes, Uint8 hat) {
        // All buttons are released first, so each case sets exactly its own buttons.
        for (int b = 0; b < buttonCount; ++b) SDL_JoystickSetVirtualButton(joystick, b, 0);
        for (int b : buttons) SDL_JoystickSetVirtualButton(joystick, b, 1);
        for (const auto& [axis, value] : axes) SDL_JoystickSetVirtualAxis(joystick, axis, value);
        // The mapped-pad test builds its device with no hat, so the hat is set only when one
        // exists.
        if (SDL_JoystickNumHats(joystick) > 0) SDL_JoystickSetVirtualHat(joystick, 0, hat);
        // SDL_JoystickUpdate makes the virtual state visible to the platform's reads.
        SDL_JoystickUpdate();
    }

    // -1 and a null joystick mark that nothing was attached, so TearDown can skip cleanup when
    // Attach failed early.
    int device = -1;
    int buttonCount = 0;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, RawJoystickGivesButtonsStickAndHat) {
    // Building a flight stick rather than a game controller makes SDL treat it as a raw joystick
    // with no button mapping.
    Attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 32, 1);
    ASSERT_FALSE(SDL_IsGameController(device));
    EXPECT_EQ(PadCount(), 1);
    struct Case {
        std::initializer_list<int> buttons;  // SDL's button indices, 0 for button 1
        Sint16 x, y;
        Uint8 hat;
        uint32_t bits;
        int32_t analogX, analogY, pov;
    };
    // Bits 0..3 are down, left, right and up, as the stick and hat cases show. Full deflection
    // reads as 1000 thousandths and half deflection (16384) as 500, while 3000 falls inside the
    // dead zone and reads as 0 with no direction bits. The hat reads 4500 for right-up, 18000 for
    // down and 31500 for left-up.
    const Case cases[] = {
        {{}, 0, 0, SDL_HAT_CENTERED, 0u, 0, 0, -1},
        // Button k + 1 is bit 4 + k, up to button 27 on bit 30.
        {{0, 5, 23, 26}, 0, 0, SDL_HAT_CENTERED, (1u << 4) | (1u << 9) | (1u << 27) | (1u << 30), 0, 0, -1},
        // Bit 31 is ESCAPE's "no button": no button of any device may set it.
        {{27, 28, 31}, 0, 0, SDL_HAT_CENTERED, 0u, 0, 0, -1},
        // The stick in thousandths, read as centred inside its dead zone.
        {{}, 32767, -32768, SDL_HAT_CENTERED, (1u << 2) | (1u << 3), 1000, -1000, -1},
        {{}, 3000, -3000, SDL_HAT_CENTERED, 0u, 0, 0, -1},
        {{}, -16384, 16384, SDL_HAT_CENTERED, (1u << 0) | (1u << 1), -500, 500, -1},
        // The hat in hundredths of a degree clockwise from up; its directions set the bits too.
        {{}, 0, 0, SDL_HAT_RIGHTUP, (1u << 2) | (1u << 3), 0, 0, 4500},
        {{}, 0, 0, SDL_HAT_DOWN, 1u << 0, 0, 0, 18000},
        {{}, 0, 0, SDL_HAT_LEFTUP, (1u << 1) | (1u << 3), 0, 0, 31500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Set(c.buttons, {{0, c.x}, {1, c.y}}, c.hat);
        EXPECT_EQ(uint32_t(PadGetState(1)), c.bits);
        int32_t x = 7, y = 7;
        EXPECT_EQ(PadGetAnalog(&x, &y, 1), 0);
        EXPECT_EQ(x, c.analogX);
        EXPECT_EQ(y, c.analogY);
        PadRawState raw;
        EXPECT_EQ(PadGetRawState(1, &raw), 0);
        EXPECT_EQ(raw.pov[0], c.pov);
    }
    // The flight stick is the only device, so pad 2 still reads nothing.
    EXPECT_EQ(PadGetState(2), 0);

    // Unplugged, pad 1 is gone.
    SDL_Event removed{};
    removed.type = SDL_JOYDEVICEREMOVED;
    // The removal event carries the joystick's instance id, not the device index used when
    // attaching.
    removed.jdevice.which = SDL_JoystickInstanceID(joystick);
    InputHandleEvent(removed);
    EXPECT_EQ(PadCount(), 0);
    EXPECT_EQ(PadGetState(1), 0);
}

TEST_F(VirtualPad, MappedPadGivesButtonsInAPcPadsOrder) {
    // The controller type with all of SDL's axes and buttons and no hat makes SDL treat the device
    // as a mapped game controller.
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_TRUE(SDL_IsGameController(device));
    struct Case {
        std::initializer_list<int> buttons;  // SDL_GameControllerButton
        Sint16 leftX, triggers;
        uint32_t bits;
        int32_t pov;
    };
    // A is button 1 on bit 4, Y is bit 7 and the right shoulder bit 9. Fully pulled triggers set
    // bits 14 and 15, and the cross sets the direction bits and the hat angle with no hat on the
    // device. A left stick at -32768 sets the left bit alone.
    const Case cases[] = {
        {{SDL_CONTROLLER_BUTTON_A}, 0, 0, 1u << 4, -1},
        {{SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, 0, 0, (1u << 7) | (1u << 9), -1},
        // Start is button 8, the two triggers buttons 11 and 12.
        {{SDL_CONTROLLER_BUTTON_START}, 0, 32767, (1u << 11) | (1u << 14) | (1u << 15), -1},
        // The cross is the hat.
        {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, 0, (1u << 2) | (1u << 3), 4500},
        {{}, -32768, 0, 1u << 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Set(c.buttons,
            {{SDL_CONTROLLER_AXIS_LEFTX, c.leftX},
             {SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.triggers},
             {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.triggers}},
            SDL_HAT_CENTERED);
        EXPECT_EQ(uint32_t(PadGetState(1)), c.bits);
        PadRawState raw;
        PadGetRawState(1, &raw);
        EXPECT_EQ(raw.pov[0], c.pov);
    }
}

TEST_F(PlatformTest, VirtualClockWrapsAtThirtyOneBits) {
    // The clock is virtual: it starts at 0 and moves only by the waits.
    EXPECT_EQ(TimeNowMs(), 0);
    TimeWaitMs(16);
    EXPECT_EQ(TimeNowMs(), 16);
    // 0x7ffffff0 + 33 = 0x80000011; keeping the low 31 bits gives 0x11, which is 17.
    HeadlessSetTimeMs(0x7ffffff0);
    TimeWaitMs(33);
    EXPECT_EQ(TimeNowMs(), 0x11);
}

TEST_F(PlatformTest, WindowCloseIsReported) {
    // 0 means that no close request is pending.
    EXPECT_EQ(SystemProcessMessages(), 0);
    HeadlessRequestClose();
    EXPECT_NE(SystemProcessMessages(), 0);
}

TEST(Cp932, RoundTripsAndByteLengths) {
    struct Case {
        const char* utf8;
        size_t bytes;
    };
    // The non-ASCII characters each take two bytes and the ASCII ones one byte. The first string
    // has 7 characters, giving 14 bytes; the second has 7 double-byte characters and one space,
    // giving 15.
    const Case cases[] = {{"弾幕トレノヴァ", 14}, {"ＭＳ Ｐゴシック", 15}, {"SCORE 012345", 12}, {"", 0}};
    for (const Case& c : cases) {
        std::string cp932 = Cp932FromUtf8(c.utf8);
        EXPECT_EQ(cp932.size(), c.bytes) << c.utf8;
        EXPECT_EQ(Utf8FromCp932(cp932.c_str()), c.utf8);
    }
    // Checks the exact two bytes of the first character.
    EXPECT_EQ(Cp932FromUtf8("ＭＳ").substr(0, 2), "\x82\x6c");
    // A character CP932 lacks becomes '?'.
    EXPECT_EQ(Cp932FromUtf8("a\xea\xb0\x80" "b"), "a?b");
    // A double-byte character cut after its first byte is left out.
    std::string title = Cp932FromUtf8("弾幕");
    // "弾幕" is four bytes; a length of 3 ends inside the second character, so only the first comes
    // back. A length past the string's end gives the whole string.
    EXPECT_EQ(Utf8FromCp932(title.c_str(), 3), "弾");
    EXPECT_EQ(Utf8FromCp932(title.c_str(), 100), "弾幕");
}

TEST_F(PlatformTest, JapaneseTextIsMeasuredAndDrawn) {
    FontSetSize(24);
    FontSetFace(Cp932FromUtf8("ＭＳ Ｐゴシック").c_str(), -1);
    // The font's size, face and type are set before any measuring, since TextWidth and TextDraw
    // use the current font.
    FontSetType(2);
    std::string one = Cp932FromUtf8("弾");
    std::string two = Cp932FromUtf8("弾幕");
    int32_t oneWidth = TextWidth(one.c_str(), int32_t(one.size()), 0);
    int32_t twoWidth = TextWidth(two.c_str(), int32_t(two.size()), 0);
    EXPECT_GT(oneWidth, 16);
    EXPECT_LE(oneWidth, 26);
    EXPECT_GT(twoWidth, oneWidth);
    // The length is in bytes: 2 bytes of the two-character string are exactly the first character.
    EXPECT_EQ(TextWidth(two.c_str(), 2, 0), oneWidth);

    ScreenClear();
    TextDraw(10, 10, two.c_str(), GraphicsMakeColor(255, 255, 255), 0);
    int32_t lit = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 10 + twoWidth; ++x) lit += (HeadlessReadPixel(x, y) & 0xffffff) != 0;
    EXPECT_GT(lit, 60);
    // Row 20, two pixels past the measured width, stays black, so drawing does not run beyond the
    // width TextWidth reports.
    for (int x = 10 + twoWidth + 2; x < 100; ++x) {
        EXPECT_EQ(HeadlessReadPixel(x, 20), 0xff000000u);
    }
    ASSERT_EQ(HeadlessTextCalls().size(), 1u);
    // The text log keeps the CP932 bytes as they were passed in.
    EXPECT_EQ(HeadlessTextCalls()[0].cp932, two);
    HarnessScreenshot("platform_text");
}

TEST_F(PlatformTest, ScreenshotSavesTheBackBuffer) {
    WriteQuadrants("quadrants.png");
    int32_t handle = GraphicsLoadImage("quadrants.png", 0);
    ScreenClear();
    // At scale 4 the picture covers x 304..335 and y 232..247, so (310, 235) lies in its red top
    // left quadrant.
    GraphicsDrawScaledRotated(320, 240, 4.0, 0.0, handle, 1, 0);
    ASSERT_TRUE(HeadlessSaveScreenshot("shot.png"));
    SDL_Surface* shot = IMG_Load("shot.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 480);
    // Conversion to ARGB8888 makes masking with 0xffffff leave red, green and blue, whatever
    // format the PNG was read in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    uint32_t pixel;
    std::memcpy(&pixel, static_cast<uint8_t*>(rgba->pixels) + 235 * rgba->pitch + 310 * 4, 4);
    EXPECT_EQ(pixel & 0xffffff, 0xff0000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

}  // namespace
