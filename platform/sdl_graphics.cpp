// Pictures: loading, tiling, handles and drawing with blending and brightness.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/sdl_internal.h"
#include "platform/sdl_pictures.h"

DrawState CurrentDraw;

namespace {

// A loaded file's pixels, shared by its tiles. The back buffer's own blit reads them as they are;
// SDL's software renderer is given a texture of them the first time a draw needs it (turned, or
// scaled other than by two), which most pictures never are, so they keep one copy of their pixels.
struct PictureFile {
    std::shared_ptr<const BlitPicture> blit;
    // The texture's pixels are kept in the file's own format where it has alpha, as SDL would
    // keep them, since its blend rounds differently by format.
    Uint32 textureFormat;
    std::shared_ptr<SDL_Texture> texture;
};

struct Picture {
    std::shared_ptr<PictureFile> pixels;
    SDL_Rect source{};
    std::string file;
    int32_t tile = -1;
};

// Handle h lives at index h - 1; a deleted handle keeps its slot, empty, so that ids never repeat.
std::vector<Picture> Pictures;

Picture* FindPicture(int32_t handle) {
    if (handle <= 0 || handle > int32_t(Pictures.size())) return nullptr;
    Picture& picture = Pictures[size_t(handle - 1)];
    return picture.pixels ? &picture : nullptr;
}

struct LoadedPicture {
    std::shared_ptr<PictureFile> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

int32_t AddPicture(const LoadedPicture& loaded, const SDL_Rect& source, const char* file, int32_t tile) {
    Picture picture;
    picture.pixels = loaded.pixels;
    picture.source = source;
    picture.file = file;
    picture.tile = tile;
    Pictures.push_back(std::move(picture));
    return int32_t(Pictures.size());
}

// The game's biggest picture is 1200 x 640; a file that claims far more is damaged or hostile, and
// decoding it would take gigabytes. Its files are far smaller than the largest one read.
constexpr uint32_t LargestPictureSide = 2048;
constexpr size_t LargestPictureFile = size_t(64) << 20;

// Whether the bytes begin as a PNG file whose header gives a size the game can use (the reason
// when not).
bool PictureHeaderFits(const std::vector<uint8_t>& bytes, const char** why) {
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint8_t* header = bytes.data();
    if (bytes.size() < 24 || SDL_memcmp(header, Signature, sizeof Signature) != 0 ||
        SDL_memcmp(header + 12, "IHDR", 4) != 0) {
        *why = "is not a PNG picture";
        return false;
    }
    auto bigEndian = [](const uint8_t* at) {
        return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
    };
    uint32_t width = bigEndian(header + 16);
    uint32_t height = bigEndian(header + 20);
    if (width == 0 || height == 0 || width > LargestPictureSide || height > LargestPictureSide) {
        *why = "is larger than any picture of the game";
        return false;
    }
    return true;
}

// Decodes a PNG file's bytes into RGBA pixels (RGB where it has no alpha), as SDL_image would
// give them. libpng's simplified reader keeps its complaints in the image record rather than
// writing them to stderr, so a damaged picture is named by the game alone, once, however often
// it is loaded.
SDL_Surface* DecodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), alpha ? 32 : 24,
                                                          alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    // The stride counts components, which are bytes here.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

std::shared_ptr<SDL_Surface> OwnedSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    return std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
}

// The picture's pixels in the back buffer's format (black turned clear where it stands for it).
std::shared_ptr<SDL_Surface> PlainPixels(SDL_Surface* surface) {
    return OwnedSurface(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
}

// Loads a file's pixels. Pictures without an alpha channel leave out black, the kit's transparent
// colour.
LoadedPicture LoadPicture(const char* file) {
    LoadedPicture loaded;
    if (!Platform.renderer || !file) return loaded;
    SDL_Surface* surface = LoadPictureSurface(file);
    if (!surface) return loaded;
    if (!surface->format->Amask) SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 0, 0, 0));
    std::shared_ptr<const BlitPicture> blit = MakeBlitPicture(PlainPixels(surface));
    if (blit) {
        const Uint32 format = surface->format->Amask ? surface->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888);
        loaded.pixels = std::make_shared<PictureFile>(PictureFile{std::move(blit), format, nullptr});
        loaded.width = surface->w;
        loaded.height = surface->h;
    } else {
        ReportFileProblem(file, "could not be converted to the screen's format");
    }
    SDL_FreeSurface(surface);
    return loaded;
}

void RecordLoad(const char* file, int32_t count, int32_t columns, int32_t rows, int32_t tileW, int32_t tileH,
                bool loaded, int32_t width, int32_t height) {
    if (!Platform.headless) return;
    HeadlessImageLog.push_back({file ? file : "", count, columns, rows, tileW, tileH, loaded, width, height});
}

int32_t Clamp255(int32_t value) { return std::clamp(value, 0, 255); }

// Whether a loaded picture is exactly the size its tiling makes; one of another size would cut
// its tiles at the wrong places (or outside it), so it is refused and named.
bool SizeFits(const char* file, const LoadedPicture& loaded, int32_t width, int32_t height) {
    if (!loaded.pixels) return false;
    if (loaded.width == width && loaded.height == height) return true;
    std::string why = "is " + std::to_string(loaded.width) + " x " + std::to_string(loaded.height) +
                      " pixels where the game draws it as " + std::to_string(width) + " x " + std::to_string(height);
    ReportFileProblem(file, why.c_str());
    return false;
}

}  // namespace

SDL_Surface* LoadPictureSurface(const char* file) {
    std::vector<uint8_t> bytes;
    const FileReadResult read = FileRead(file, LargestPictureFile + 1, bytes);
    if (read == FileReadResult::Unreadable) return nullptr;  // already named
    const char* why = nullptr;
    if (read == FileReadResult::Missing) {
        why = "cannot be opened";
    } else if (bytes.size() > LargestPictureFile) {
        why = "is larger than any picture of the game";
    }
    SDL_Surface* surface = !why && PictureHeaderFits(bytes, &why) ? DecodePng(bytes) : nullptr;
    if (!surface) ReportFileProblem(file, why ? why : "is a damaged picture");
    return surface;
}

int32_t GraphicsLoadImage(const char* file, int32_t) {
    LoadedPicture loaded = LoadPicture(file);
    RecordLoad(file, 0, 0, 0, 0, 0, loaded.pixels != nullptr, loaded.width, loaded.height);
    if (!loaded.pixels) return -1;
    return AddPicture(loaded, SDL_Rect{0, 0, loaded.width, loaded.height}, file, -1);
}

int32_t GraphicsLoadImageSized(const char* file, int32_t width, int32_t height) {
    LoadedPicture loaded = LoadPicture(file);
    const bool fits = SizeFits(file, loaded, width, height);
    RecordLoad(file, 0, 0, 0, 0, 0, fits, loaded.width, loaded.height);
    if (!fits) return -1;
    return AddPicture(loaded, SDL_Rect{0, 0, loaded.width, loaded.height}, file, -1);
}

int32_t GraphicsLoadImageTiles(const char* file, int32_t count, int32_t columns, int32_t rows, int32_t tileW,
                               int32_t tileH, int32_t* handles, int32_t) {
    LoadedPicture loaded = LoadPicture(file);
    // The picture is exactly its grid of tiles, and every tile lies in the grid.
    const bool fits = count > 0 && columns > 0 && rows > 0 && tileW > 0 && tileH > 0 && count <= columns * rows &&
                      SizeFits(file, loaded, columns * tileW, rows * tileH);
    RecordLoad(file, count, columns, rows, tileW, tileH, fits, loaded.width, loaded.height);
    if (!fits) {
        for (int32_t i = 0; i < count && handles; ++i) handles[i] = -1;
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        SDL_Rect source{(i % columns) * tileW, (i / columns) * tileH, tileW, tileH};
        int32_t handle = AddPicture(loaded, source, file, i);
        if (handles) handles[i] = handle;
    }
    return 0;
}

int32_t GraphicsDeleteHandle(int32_t handle, int32_t) {
    Picture* picture = FindPicture(handle);
    if (!picture) return -1;
    *picture = Picture{};
    return 0;
}

void GraphicsDropAll() {
    for (Picture& picture : Pictures) picture = Picture{};
}

struct Blend {
    SDL_BlendMode mode;
    int32_t alpha;
};

Blend CurrentBlend(bool transparent) {
    if (CurrentDraw.blendMode == 1) return {SDL_BLENDMODE_BLEND, CurrentDraw.blendValue};
    if (CurrentDraw.blendMode == 2) return {SDL_BLENDMODE_ADD, CurrentDraw.blendValue};
    return {transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, 255};
}

void ApplyDrawState(SDL_Texture* texture, bool transparent) {
    const Blend blend = CurrentBlend(transparent);
    SDL_SetTextureBlendMode(texture, blend.mode);
    SDL_SetTextureAlphaMod(texture, Uint8(blend.alpha));
    SDL_SetTextureColorMod(texture, Uint8(CurrentDraw.red), Uint8(CurrentDraw.green), Uint8(CurrentDraw.blue));
}

// The picture's texture for SDL's software renderer, made the first time it is wanted.
SDL_Texture* TextureOf(PictureFile& file) {
    if (!file.texture) {
        SDL_Surface* argb = file.blit->pixels.get();
        SDL_Surface* converted =
            file.textureFormat == argb->format->format ? nullptr : SDL_ConvertSurfaceFormat(argb, file.textureFormat, 0);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(Platform.renderer, converted ? converted : argb);
        if (converted) SDL_FreeSurface(converted);
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        file.texture = std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
    }
    return file.texture.get();
}

// Unturned draws at the picture's size or twice it go straight into the back buffer.
bool DrawIntoBackBuffer(const Picture& picture, const SDL_Rect& target, bool transparent) {
    const SDL_Rect& from = picture.source;
    const int32_t scale = target.w == 2 * from.w && target.h == 2 * from.h ? 2 : 1;
    const Blend blend = CurrentBlend(transparent);
    return BlitToBackBuffer(*picture.pixels->blit, from, target, scale,
                            blend.mode, Uint8(blend.alpha), Uint8(CurrentDraw.red), Uint8(CurrentDraw.green),
                            Uint8(CurrentDraw.blue));
}

int32_t GraphicsDrawScaledRotated(int32_t x, int32_t y, double scale, double angle, int32_t handle,
                                  int32_t transparent, int32_t turn) {
    if (Platform.skipDrawing) return 0;
    Picture* picture = FindPicture(handle);
    if (Platform.headless) {
        HeadlessDrawLog.push_back({handle, x, y, scale, angle, CurrentDraw.blendMode, CurrentDraw.blendValue,
                                   CurrentDraw.red, CurrentDraw.green, CurrentDraw.blue,
                                   picture ? picture->file : std::string(), picture ? picture->tile : -1});
    }
    if (!picture || !Platform.renderer) return -1;
    // The picture's centre lands on the pixel (x, y); whole pixels keep the window and the
    // headless surface alike.
    double width = picture->source.w * scale;
    double height = picture->source.h * scale;
    SDL_Rect target;
    target.w = int(std::lround(width));
    target.h = int(std::lround(height));
    if (target.w <= 0 || target.h <= 0) return 0;
    target.x = int(std::floor(x - width / 2 + 0.5));
    target.y = int(std::floor(y - height / 2 + 0.5));
    if (angle == 0.0 && turn == 0 && DrawIntoBackBuffer(*picture, target, transparent != 0)) return 0;
    const SDL_Rect source = picture->source;
    SDL_Texture* texture = TextureOf(*picture->pixels);
    if (!texture) return -1;
    ApplyDrawState(texture, transparent != 0);
    if (angle == 0.0 && turn == 0) return SDL_RenderCopy(Platform.renderer, texture, &source, &target);
    double degrees = angle * (180.0 / M_PI);
    return SDL_RenderCopyEx(Platform.renderer, texture, &source, &target, degrees, nullptr,
                            turn ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

int32_t GraphicsSetBlendMode(int32_t mode, int32_t value) {
    CurrentDraw.blendMode = mode;
    CurrentDraw.blendValue = Clamp255(value);
    return 0;
}

int32_t GraphicsSetBrightness(int32_t r, int32_t g, int32_t b) {
    CurrentDraw.red = Clamp255(r);
    CurrentDraw.green = Clamp255(g);
    CurrentDraw.blue = Clamp255(b);
    return 0;
}

uint32_t GraphicsMakeColor(int32_t r, int32_t g, int32_t b) {
    return uint32_t(Clamp255(r)) << 16 | uint32_t(Clamp255(g)) << 8 | uint32_t(Clamp255(b));
}

int32_t GraphicsGetSize(int32_t handle, int32_t* width, int32_t* height) {
    Picture* picture = FindPicture(handle);
    if (width) *width = picture ? picture->source.w : 0;
    if (height) *height = picture ? picture->source.h : 0;
    return picture ? 0 : -1;
}
