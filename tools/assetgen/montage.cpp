// Lays screenshots side by side on one sheet, each cut to the same box from its top-left corner and
// named under it: the contact sheets of the screens and of the bullets on every ground.
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/pictures.h"

// Returns false without writing anything when columns, size or the list is empty. An unreadable
// picture is reported on stderr and leaves its cell blank, and the sheet is still written. Sheet
// size example: three 100 by 60 pictures in two columns make two rows, so the sheet is (8 + 2 ×
// 108) by (8 + 2 × 86), which is 224 by 180.
bool WriteMontage(const std::string& pngPath, int32_t columns, int32_t width, int32_t height,
                  const std::vector<std::string>& pictures) {
    constexpr int32_t Margin = 8;
    constexpr int32_t LabelHeight = 18;
    if (columns < 1 || width < 1 || height < 1 || pictures.empty()) return false;
    const int32_t count = static_cast<int32_t>(pictures.size());
    const int32_t rows = (count + columns - 1) / columns;
    const int32_t cellW = width + Margin, cellH = height + LabelHeight + Margin;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Margin + columns * cellW, Margin + rows * cellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        // Cells fill row by row: picture i goes in column i % columns and row i / columns, with
        // the label strip above the picture.
        const double x = Margin + (i % columns) * cellW, y = Margin + (i / columns) * cellH;
        cairo_surface_t* picture = cairo_image_surface_create_from_png(pictures[i].c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", pictures[i].c_str());
            ok = false;
        } else {
            cairo_save(cr);
            // The clip cuts each picture to width by height from its top-left corner, so a larger
            // screenshot cannot spill into the next cell. The save and restore drop the clip
            // before the label is drawn.
            cairo_rectangle(cr, x, y + LabelHeight, width, height);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture, x, y + LabelHeight);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // The surface is destroyed on both paths, because a failed load still returns a surface
        // object that carries the error status.
        cairo_surface_destroy(picture);
        // The label is the file name after the last slash, or the whole path when there is no
        // slash; its baseline sits 13 units into the 18-unit strip.
        const size_t slash = pictures[i].find_last_of('/');
        const std::string name = slash == std::string::npos ? pictures[i] : pictures[i].substr(slash + 1);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 12);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, x, y + 13);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    // ok ends up false if the sheet write fails or if any picture failed to load.
    ok = cairo_surface_write_to_png(sheet, pngPath.c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(sheet);
    return ok;
}
