// Pictures: loading, tiling, drawing, blending.
#pragma once
#include <cstdint>

// Handles: 0 and -1 are invalid; ids only grow and are never reused.
int32_t GraphicsLoadImage(const char* file, int32_t unused);
// Loads a picture whole that the game draws at width x height: a file of another size is refused
// (-1) and named once on stderr.
int32_t GraphicsLoadImageSized(const char* file, int32_t width, int32_t height);
// Cuts a picture into `count` tiles of tileW x tileH, numbered row by row, left to right.
// Writes `count` handles (-1 each when the file does not load or is not exactly columns x tileW
// by rows x tileH, which is named once on stderr). Returns 0, or -1 on failure.
int32_t GraphicsLoadImageTiles(const char* file, int32_t count, int32_t columns, int32_t rows,
                               int32_t tileW, int32_t tileH, int32_t* handles, int32_t unused);
// Frees a handle; an invalid or already deleted one is ignored.
int32_t GraphicsDeleteHandle(int32_t handle, int32_t unused);
// Draws the picture centred at screen pixel (x, y), scaled, turned clockwise by `angle` radians.
// transparent = 1 leaves out the picture's transparent pixels.
int32_t GraphicsDrawScaledRotated(int32_t x, int32_t y, double scale, double angle, int32_t handle,
                                  int32_t transparent, int32_t turn);
// 0 none, 1 alpha at value / 255, 2 additive at value / 255; value clamped to 0..255.
int32_t GraphicsSetBlendMode(int32_t mode, int32_t value);
// Multiplies later draws by r, g, b / 255 (clamped to 0..255).
int32_t GraphicsSetBrightness(int32_t r, int32_t g, int32_t b);
// A text colour, 0x00RRGGBB.
uint32_t GraphicsMakeColor(int32_t r, int32_t g, int32_t b);
// Width and height of a loaded picture or tile; 0 for an invalid handle.
int32_t GraphicsGetSize(int32_t handle, int32_t* width, int32_t* height);
