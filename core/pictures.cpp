#include "core/pictures.h"

#include <cassert>

#include "platform/graphics.h"

int32_t LoadPicture(PictureId picture) { return GraphicsLoadImage(PictureEntry(picture).file, 0); }

void LoadPictureInto(PictureId picture, int32_t* handles, size_t capacity) {
    const AssetEntry& row = PictureEntry(picture);
    if (row.count == 0) {
        handles[0] = GraphicsLoadImage(row.file, 0);
        return;
    }
    assert(static_cast<size_t>(row.count) <= capacity && "more tiles than handles");
    if (static_cast<size_t>(row.count) > capacity) return;
    GraphicsLoadImageTiles(row.file, row.count, row.columns, row.rows, row.tileW, row.tileH, handles, 0);
}
