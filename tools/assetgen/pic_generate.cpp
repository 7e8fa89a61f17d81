// Paints every picture of the manifest and writes it as a PNG; lays them all out on a contact sheet.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/assetgen/asset_file.h"
#include "assets/manifest.h"
#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pictures.h"

namespace {

// Groups that FindPainter searches in this order, so if a file name appears in more than one
// group, the earlier group's painter is used.
const PictureGroup* const Groups[] = {&CoreHudPictures, &ShipPictures,  &FieldPictures, &EnemyPictures,
                                      &BossPictures,    &TalkPictures,  &ScreenPictures};

// Finds a painter by exact string match of the manifest file name across every maker of every
// group, and returns nullptr when none matches so that WritePicture can report it.
PaintFn FindPainter(const char* file) {
    for (const PictureGroup* group : Groups) {
        for (int32_t i = 0; i < group->count; i += 1) {
            if (std::strcmp(group->makers[i].file, file) == 0) return group->makers[i].paint;
        }
    }
    return nullptr;
}

// Pixel width of the whole picture as a tile grid; for example, 4 columns of 16-pixel tiles give
// 64.
int32_t PictureWidth(const AssetEntry& e) {
    return e.columns * e.tileW;
}

int32_t PictureHeight(const AssetEntry& e) {
    return e.rows * e.tileH;
}

// Write callback for an SDL_RWops whose data1 points at a byte vector: it appends size*count bytes
// and reports all count objects as written, so the PNG is built in memory.
size_t AppendBytes(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context->hidden.unknown.data1);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
}

// PNG bytes of a painted surface, always with an alpha channel: Cairo's own writer drops the alpha of a
// picture that happens to be opaque, and every picture of the game is meant to carry one.
bool EncodePng(cairo_surface_t* surface, std::vector<unsigned char>& bytes) {
    cairo_surface_flush(surface);
    int32_t w = cairo_image_surface_get_width(surface);
    int32_t h = cairo_image_surface_get_height(surface);
    int32_t stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // SDL_PIXELFORMAT_RGBA32 lays bytes out as R, G, B, A in memory on any byte order, which the
    // loop below writes by index.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr) return false;
    for (int32_t y = 0; y < h; y += 1) {
        // Rows are addressed by Cairo's stride, which may exceed 4*w. Each ARGB32 pixel is read as
        // a native 32-bit word with alpha in the top byte.
        const uint32_t* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        unsigned char* out = static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int32_t x = 0; x < w; x += 1) {
            // Cairo keeps colours premultiplied by alpha; PNG wants them straight.
            uint32_t p = in[x];
            uint32_t a = p >> 24;
            uint32_t channel[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            for (int32_t c = 0; c < 3; c += 1) {
                // Rounded division: alpha 128 with stored channel 64 gives (16320+64)/128 = 128.
                // Fully transparent pixels become black, which also avoids dividing by zero.
                out[4 * x + c] = a == 0 ? 0 : (unsigned char)((channel[c] * 255 + a / 2) / a);
            }
            out[4 * x + 3] = (unsigned char)a;
        }
    }
    // IMG_SavePNG_RW is told not to free the stream (last argument 0), so it is freed here, after
    // the vector has received every byte.
    SDL_RWops* sink = SDL_AllocRW();
    sink->write = AppendBytes;
    sink->hidden.unknown.data1 = &bytes;
    bool ok = IMG_SavePNG_RW(rgba, sink, 0) == 0;
    SDL_FreeRW(sink);
    SDL_FreeSurface(rgba);
    return ok;
}

// Paints one manifest picture onto a zero-filled, fully transparent ARGB32 surface of its grid
// size. It then encodes the surface to PNG and writes it under outDir with the entry's file name.
bool WritePicture(const AssetEntry& e, const std::string& outDir) {
    PaintFn paint = FindPainter(e.file);
    if (paint == nullptr) {
        std::fprintf(stderr, "assetgen: no painter for %s\n", e.file);
        return false;
    }
    int32_t w = PictureWidth(e), h = PictureHeight(e);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    Canvas canvas{cr, &e, w, h};
    paint(canvas);
    // The context is no longer needed once painting ends; EncodePng flushes the surface before
    // reading its pixels.
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    bool encoded = EncodePng(surface, bytes);
    cairo_surface_destroy(surface);
    // Short-circuit: nothing is written when encoding failed.
    return encoded && WriteAssetFile(outDir, e.file, bytes);
}

}  // namespace

bool GeneratePictures(const std::string& outDir) {
    bool ok = true;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        // WritePicture is called before && so that it runs for every picture even after an earlier
        // failure, and every problem is reported in one run.
        if (e.kind == AssetKind::Picture) ok = WritePicture(e, outDir) && ok;
    }
    return ok;
}

// The sheet shows each picture at the game's own scale 2 (nearest neighbour) when it fits in a column,
// halved or quartered when it is large, on a dark checker with its tile grid and its name.
bool WriteContactSheet(const std::string& outDir, const std::string& pngPath) {
    // Layout sizes in sheet pixels.
    constexpr double SheetWidth = 2400;
    constexpr double Margin = 12;
    constexpr double LabelHeight = 18;
    // One laid-out picture: its loaded surface (owned until drawn), its scale, and the box it
    // takes on the sheet, including the label band above it.
    struct Placed {
        const AssetEntry* entry;
        cairo_surface_t* picture;
        double scale, x, y, w, h;
    };
    std::vector<Placed> placed;
    double x = Margin, y = Margin, rowHeight = 0;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        if (e.kind != AssetKind::Picture) continue;
        std::string path = outDir + "/" + e.file;
        cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
        // On a read failure, every surface loaded so far is released before returning.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", path.c_str());
            cairo_surface_destroy(picture);
            for (Placed& p : placed) cairo_surface_destroy(p.picture);
            return false;
        }
        double pw = PictureWidth(e), ph = PictureHeight(e);
        double scale = 2;
        while (pw * scale > 1200 || ph * scale > 1000) scale /= 2;
        double w = pw * scale, h = ph * scale + LabelHeight;
        // Wraps to a new row when the next box would pass the right margin. The new row starts
        // below the tallest box of the finished row.
        if (x + w > SheetWidth - Margin) {
            x = Margin;
            y += rowHeight + Margin;
            rowHeight = 0;
        }
        placed.push_back({&e, picture, scale, x, y, w, h});
        x += w + Margin;
        rowHeight = std::max(rowHeight, h);
    }
    // Height covers the last row plus a bottom margin.
    double sheetHeight = y + rowHeight + Margin;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int32_t(SheetWidth), int32_t(sheetHeight));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    for (const Placed& p : placed) {
        const AssetEntry& e = *p.entry;
        double top = p.y + LabelHeight;
        double ph = p.h - LabelHeight;
        // 8-pixel checker squares behind the picture; the min() clips the last square of each row
        // and column to the picture's box.
        for (double cy = 0; cy < ph; cy += 8) {
            for (double cx = 0; cx < p.w; cx += 8) {
                bool dark = (int32_t(cx / 8) + int32_t(cy / 8)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.05 : 0.09, dark ? 0.05 : 0.09, dark ? 0.07 : 0.11);
                cairo_rectangle(cr, p.x + cx, top + cy, std::min(8.0, p.w - cx), std::min(8.0, ph - cy));
                cairo_fill(cr);
            }
        }
        cairo_save(cr);
        cairo_translate(cr, p.x, top);
        cairo_scale(cr, p.scale, p.scale);
        cairo_set_source_surface(cr, p.picture, 0, 0);
        // Nearest sampling keeps pixel edges sharp when enlarging or at 1:1, and a smoothing
        // filter is used when shrinking.
        cairo_pattern_set_filter(cairo_get_source(cr), p.scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // Tile lines are drawn only for entries with a positive count: columns+1 vertical and
        // rows+1 horizontal lines, including both outer edges. The 0.5 offset centres each 1-pixel
        // line on a pixel.
        if (e.count > 0) {
            cairo_set_source_rgba(cr, 1.0, 0.2, 0.6, 0.45);
            cairo_set_line_width(cr, 1);
            for (int32_t c = 0; c <= e.columns; c += 1) {
                double gx = p.x + c * e.tileW * p.scale + 0.5;
                cairo_move_to(cr, gx, top);
                cairo_line_to(cr, gx, top + ph);
            }
            for (int32_t r = 0; r <= e.rows; r += 1) {
                double gy = top + r * e.tileH * p.scale + 0.5;
                cairo_move_to(cr, p.x, gy);
                cairo_line_to(cr, p.x + p.w, gy);
            }
            cairo_stroke(cr);
        }
        char label[160];
        // The name shown skips the first eight characters of the file name, so file names must be
        // at least that long. The size given is in source pixels, such as "64x32".
        std::snprintf(label, sizeof label, "%s  %dx%d", e.file + 8, PictureWidth(e), PictureHeight(e));
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 12);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, p.x, p.y + 13);
        cairo_show_text(cr, label);
        // Each picture surface is freed as soon as it is drawn, so all of them are released by the
        // end of the loop.
        cairo_surface_destroy(p.picture);
    }
    cairo_destroy(cr);
    // Success depends only on writing the sheet PNG to pngPath.
    cairo_status_t status = cairo_surface_write_to_png(sheet, pngPath.c_str());
    cairo_surface_destroy(sheet);
    return status == CAIRO_STATUS_SUCCESS;
}
