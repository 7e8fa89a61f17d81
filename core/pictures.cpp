#include "core/pictures.h"

#include <cassert>

#include "platform/graphics.h"

// A picture of another size than its row says is refused as a failed load.
int32_t LoadPicture(PictureId picture) {
    const AssetEntry& row = PictureEntry(picture);
    return GraphicsLoadImageSized(row.file, row.tileW, row.tileH);
}

void LoadPictureInto(PictureId picture, int32_t* handles, size_t capacity) {
    const AssetEntry& row = PictureEntry(picture);
    if (row.count == 0) {
        handles[0] = LoadPicture(picture);
        return;
    }
    assert(static_cast<size_t>(row.count) <= capacity && "more tiles than handles");
    if (static_cast<size_t>(row.count) > capacity) return;
    GraphicsLoadImageTiles(row.file, row.count, row.columns, row.rows, row.tileW, row.tileH, handles, 0);
}
