// The choice of the window's renderer, apart from SDL so that every machine's case can be put to it.
#include "platform/window_renderer.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef __linux__
#include <unistd.h>
#endif

// Mesa's names for the OpenGL it draws on the processor.
static bool DrawnByProcessor(const char* glRenderer) {
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(glRenderer, rasteriser)) return true;
    return false;
}

WindowRenderer ChooseWindowRenderer(const WindowRendererFacts& facts) {
    if (facts.driverNamed) return WindowRenderer::Named;
    if (!facts.openedRenderer) {
        const bool processorOnly =
            facts.device == GraphicsDevice::Absent || facts.desktop == DesktopRendering::Indirect;
        return processorOnly ? WindowRenderer::Software : WindowRenderer::TryAccelerated;
    }
    if (std::strcmp(facts.openedRenderer, "software") == 0) return WindowRenderer::Software;
    // OpenGL whose renderer has no name is taken at its word: only a known rasteriser is left.
    const bool openGl = std::strncmp(facts.openedRenderer, "opengl", 6) == 0;
    if (openGl && facts.glRenderer && DrawnByProcessor(facts.glRenderer)) return WindowRenderer::Software;
    return WindowRenderer::Accelerated;
}

// On Linux every GPU driver answers on a DRM render node (/dev/dri/renderD128 and on, made for
// each GPU since kernel 3.17); NVIDIA's own driver without its DRM module answers on
// /dev/nvidiactl, and the host's GPU under WSL on /dev/dxg. A machine with none of them that this
// user may open (a server, a container without /dev/dri, a virtual machine with a plain frame
// buffer) can only have Mesa draw OpenGL on the processor. Looking costs a directory read and
// loads no library; a node whose OpenGL is drawn by the processor all the same (a virtual GPU
// without 3D) is found out once OpenGL is open.
GraphicsDevice FindGraphicsDevice(const char* devFolder) {
#ifdef __linux__
    const std::string dev = devFolder;
    auto usable = [](const std::string& path) { return access(path.c_str(), R_OK | W_OK) == 0; };
    if (usable(dev + "/nvidiactl") || usable(dev + "/dxg")) return GraphicsDevice::Present;
    std::error_code error;
    std::filesystem::directory_iterator entry(dev + "/dri", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (path.filename().string().rfind("renderD", 0) == 0 && usable(path.string())) return GraphicsDevice::Present;
    }
    return GraphicsDevice::Absent;
#else
    (void)devFolder;
    return GraphicsDevice::Unknown;
#endif
}
