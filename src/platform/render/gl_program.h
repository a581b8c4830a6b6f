#pragma once
// A linked shader program of the OpenGL backend, with its uniform locations looked up once.
// Module-internal; only valid while the context that built it is current.

#include <map>
#include <string>

#include "platform/math/math.h"
#include "platform/render/gl_shaders.h"

namespace engine::render::detail {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links `source` for desktop GL 3.3 or (with `es`) GLSL ES 3.00; "" when it
    /// worked, else the compiler's log.
    std::string Build(const shaders::Source& source, bool es);
    void Use() const;
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, Vector2 value);
    void Set(const char* name, Vector3 value);
    void Set(const char* name, const Matrix4& value);
    /// An sRGB colour's rgb.
    void Set(const char* name, Color value) { Set(name, Vector3(value.r, value.g, value.b)); }

private:
    int Location(const char* name);

    unsigned id_ = 0;
    std::map<std::string, int, std::less<>> locations_;
};

}  // namespace engine::render::detail
