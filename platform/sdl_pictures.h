// Reading a picture file into SDL's pixels, for the platform's own files. Game code never includes
// this.
#pragma once
#include <SDL.h>

// The PNG picture `file` decoded into RGBA pixels (RGB where it has no alpha), or null. Only a
// regular file is read, so a named pipe in its place never holds the game; a file that cannot be
// used is named once on stderr by the game alone, never by libpng. The caller frees the surface.
SDL_Surface* LoadPictureSurface(const char* file);
