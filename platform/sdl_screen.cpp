// The back buffer: cleared and drawn at 640 x 480, then scaled into the window.
#include <SDL.h>

#include <cmath>

#include "platform/screen.h"
#include "platform/sdl_internal.h"

bool OpenBackBuffer() {
    if (!Platform.backBuffer) {
        Platform.backBuffer =
            SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!Platform.backBuffer) return false;
    }
    Platform.renderer = SDL_CreateSoftwareRenderer(Platform.backBuffer);
    if (!Platform.renderer) return false;
    SDL_SetRenderDrawColor(Platform.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Platform.renderer);
    return true;
}

void CloseBackBuffer() {
    // The surface stays for the next start: tests start and stop the game many times.
    if (Platform.renderer) SDL_DestroyRenderer(Platform.renderer);
    Platform.renderer = nullptr;
}

int32_t ScreenSetDrawTarget(int32_t) {
    // The game only ever draws into the back buffer.
    return Platform.renderer ? 0 : -1;
}

int32_t ScreenClear() {
    if (!Platform.renderer) return -1;
    if (Platform.skipDrawing) return 0;
    SDL_SetRenderDrawColor(Platform.renderer, 0, 0, 0, 255);
    if (SDL_RenderClear(Platform.renderer) != 0) return -1;
    // The records hold the frame being drawn, as the back buffer does.
    HeadlessDrawLog.clear();
    HeadlessTextLog.clear();
    return 0;
}

// The back buffer enlarged by a whole number keeps every pixel square. When the whole number
// would leave much of the screen unused, the picture is first blown up by the next whole number
// and then smoothly shrunk to fit, which keeps the pixels sharp and even.
static void ShowFrame() {
    SDL_Renderer* renderer = Platform.windowRenderer;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (outW <= 0 || outH <= 0) return;
    double scale = std::fmin(outW / double(ScreenWidth), outH / double(ScreenHeight));
    double whole = std::floor(scale);
    bool wholeFits = whole >= 1 && whole / scale >= 0.8;
    double used = wholeFits ? whole : scale;
    SDL_Rect target;
    target.w = int(std::lround(ScreenWidth * used));
    target.h = int(std::lround(ScreenHeight * used));
    target.x = (outW - target.w) / 2;
    target.y = (outH - target.h) / 2;
    // The bars around the picture are black; a picture that fills the window needs no clearing.
    if (target.w != outW || target.h != outH) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (wholeFits || scale < 1) {
        SDL_RenderCopy(renderer, Platform.windowFrame, nullptr, &target);
        return;
    }
    int32_t blowUp = int32_t(std::ceil(scale));
    int texW = 0, texH = 0;
    if (Platform.sharpFrame) SDL_QueryTexture(Platform.sharpFrame, nullptr, nullptr, &texW, &texH);
    if (texW != ScreenWidth * blowUp || texH != ScreenHeight * blowUp) {
        if (Platform.sharpFrame) SDL_DestroyTexture(Platform.sharpFrame);
        Platform.sharpFrame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                                ScreenWidth * blowUp, ScreenHeight * blowUp);
        if (Platform.sharpFrame) SDL_SetTextureScaleMode(Platform.sharpFrame, SDL_ScaleModeLinear);
    }
    if (!Platform.sharpFrame) {
        SDL_RenderCopy(renderer, Platform.windowFrame, nullptr, &target);
        return;
    }
    SDL_SetRenderTarget(renderer, Platform.sharpFrame);
    SDL_RenderCopy(renderer, Platform.windowFrame, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, Platform.sharpFrame, nullptr, &target);
}

int32_t ScreenPresent() {
    if (!Platform.renderer) return -1;
    if (Platform.window) {
        // The finished back buffer goes up once, whole, and is shown scaled.
        SDL_RenderFlush(Platform.renderer);
        const SDL_Surface* back = Platform.backBuffer;
        if (SDL_UpdateTexture(Platform.windowFrame, nullptr, back->pixels, back->pitch) == 0) ShowFrame();
        SDL_RenderPresent(Platform.windowRenderer);
    }
    ++Platform.presentedFrames;
    TextEndFrame();
    return 0;
}
