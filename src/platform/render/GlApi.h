#pragma once
// The OpenGL entry points: libepoxy on desktop and Android, the browser's WebGL2 (GLES 3.0)
// headers under emscripten. The renderer includes only this.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
