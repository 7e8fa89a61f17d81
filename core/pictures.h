// Pictures as the manifest (assets/manifest.h) lists them: the game names a picture by its
// PictureId, and its file and tiling come from the manifest's row.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/manifest.h"

// The handle of a picture loaded whole.
int32_t LoadPicture(PictureId picture);

// Loads a picture into `capacity` handles: its tiles in order, or for a picture loaded whole its
// one handle in the first.
void LoadPictureInto(PictureId picture, int32_t* handles, size_t capacity);

template <size_t N>
void LoadPictureTiles(PictureId picture, int32_t (&handles)[N]) {
    LoadPictureInto(picture, handles, N);
}
