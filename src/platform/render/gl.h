#pragma once
// The OpenGL entry points. On the desktop a loader finds them at run time in whichever desktop
// OpenGL or OpenGL ES the window got; in the browser they are WebGL 2, which is OpenGL ES 3.0.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

/// Whether the current context is desktop OpenGL (else OpenGL ES).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The current context's version, times ten (33 for 3.3).
inline int Version() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine::gl
