// Pictures as the front-end screens draw and release them.
#pragma once
#include <cstdint>

#include "platform/graphics.h"

// A picture or tile centred on screen pixel (x, y), at twice its size.
inline void DrawScreenPicture(int32_t handle, int32_t x, int32_t y) {
    GraphicsDrawScaledRotated(x, y, 2.0, 0.0, handle, 1, 0);
}

// Deletes a screen's pictures; the handles are left invalid.
inline void DeleteScreenPictures(int32_t* handles, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        GraphicsDeleteHandle(handles[i], 0);
        handles[i] = -1;
    }
}
template <int32_t N>
void DeleteScreenPictures(int32_t (&handles)[N]) {
    DeleteScreenPictures(handles, N);
}
