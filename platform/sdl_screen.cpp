// The back buffer: cleared and drawn at 640 x 480, then scaled into the window.
#include <SDL.h>

#include <cmath>

#include "platform/screen.h"
#include "platform/sdl_internal.h"

int32_t ScreenSetDrawTarget(int32_t) {
    // The game only ever draws into the back buffer.
    if (!Platform.renderer) return -1;
    if (Platform.frame) SDL_SetRenderTarget(Platform.renderer, Platform.frame);
    return 0;
}

int32_t ScreenClear() {
    if (!Platform.renderer) return -1;
    if (Platform.skipDrawing) return 0;
    if (Platform.frame) SDL_SetRenderTarget(Platform.renderer, Platform.frame);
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
    SDL_Renderer* renderer = Platform.renderer;
    SDL_SetRenderTarget(renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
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
    if (wholeFits || scale < 1) {
        SDL_RenderCopy(renderer, Platform.frame, nullptr, &target);
        return;
    }
    int32_t blowUp = int32_t(std::ceil(scale));
    int texW = 0, texH = 0;
    if (Platform.sharpFrame) SDL_QueryTexture(Platform.sharpFrame, nullptr, nullptr, &texW, &texH);
    if (texW != ScreenWidth * blowUp || texH != ScreenHeight * blowUp) {
        if (Platform.sharpFrame) SDL_DestroyTexture(Platform.sharpFrame);
        Platform.sharpFrame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                ScreenWidth * blowUp, ScreenHeight * blowUp);
        if (Platform.sharpFrame) SDL_SetTextureScaleMode(Platform.sharpFrame, SDL_ScaleModeLinear);
    }
    if (!Platform.sharpFrame) {
        SDL_RenderCopy(renderer, Platform.frame, nullptr, &target);
        return;
    }
    SDL_SetRenderTarget(renderer, Platform.sharpFrame);
    SDL_RenderCopy(renderer, Platform.frame, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, Platform.sharpFrame, nullptr, &target);
}

int32_t ScreenPresent() {
    if (!Platform.renderer) return -1;
    if (Platform.frame) {
        ShowFrame();
        SDL_RenderPresent(Platform.renderer);
        SDL_SetRenderTarget(Platform.renderer, Platform.frame);
    }
    ++Platform.presentedFrames;
    TextEndFrame();
    return 0;
}
