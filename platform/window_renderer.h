// Which of SDL's renderers shows the game's window. The window only scales the finished frame up,
// which a GPU does for nothing and SDL's software renderer does cheaply through the desktop's
// shared memory; OpenGL drawn by the processor (Mesa's llvmpipe or softpipe) costs several times
// as much, and its libraries alone hold some 60-100 MiB.
#pragma once

// What the machine shows of a GPU before any OpenGL library is loaded.
enum class GraphicsDevice {
    Unknown,  // the system has no cheap way to tell (every system but Linux)
    Present,  // a device that a GPU driver answers on, open to this user
    Absent,   // none: OpenGL could only be drawn by the processor
};

// Whether the desktop lets OpenGL draw on a GPU. An X server without DRI3 or DRI2 (nor NVIDIA's
// own GLX) leaves Mesa only its processor rasteriser: a virtual X server (Xvfb, Xvnc) or a remote
// one, even on a machine with a GPU.
enum class DesktopRendering {
    Unknown,  // not an X desktop
    Direct,   // the X server offers direct rendering
    Indirect, // it offers none
};

enum class WindowRenderer {
    Named,           // the player named a driver in SDL_RENDER_DRIVER: SDL takes that one
    Software,        // SDL's software renderer
    Accelerated,     // SDL's accelerated renderer, kept
    TryAccelerated,  // open the accelerated renderer, then ask what draws it
};

struct WindowRendererFacts {
    bool driverNamed = false;  // SDL_RENDER_DRIVER is set
    GraphicsDevice device = GraphicsDevice::Unknown;
    DesktopRendering desktop = DesktopRendering::Unknown;
    // Once the accelerated renderer is open: SDL's name for it ("opengl", "opengles2", ...) and,
    // for OpenGL, the name its GL_RENDERER gives. Null before trying, or where there is no name.
    const char* openedRenderer = nullptr;
    const char* glRenderer = nullptr;
};

// Before trying (no renderer opened) the answer is Named, Software or TryAccelerated; after, it
// is Accelerated or Software.
WindowRenderer ChooseWindowRenderer(const WindowRendererFacts& facts);

// Tests set this to put another machine's facts to the window's choice: it may change the facts
// before each of the two choices, what the machine and the desktop show and what the renderer
// opened says of itself. Null in the game.
extern void (*AmendWindowRendererFacts)(WindowRendererFacts& facts);

// Looks for a GPU among the devices under `devFolder` ("/dev" on a running system).
GraphicsDevice FindGraphicsDevice(const char* devFolder);
