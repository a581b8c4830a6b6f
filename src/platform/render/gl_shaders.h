#pragma once
// The shader sources of the OpenGL backend, written without their #version line: the program
// loader puts "#version 330 core" or "#version 300 es" (with precisions) in front, so each one
// runs on desktop OpenGL 3.3 and on OpenGL ES 3.0. Module-internal.

namespace engine::shaders {

struct Source {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const Source kLit;     // instanced meshes: soft lambert, hemisphere ambient, shadows, fog
extern const Source kShadow;  // instanced meshes into the shadow map
extern const Source kSky;     // the background gradient
extern const Source kLine;    // line ribbons
extern const Source kSprite;  // camera-facing particles and world text glyphs
extern const Source kScreen;  // screen UI quads and text

}  // namespace engine::shaders
