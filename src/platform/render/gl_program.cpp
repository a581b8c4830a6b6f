/*
 * Turns a pair of GLSL bodies into one linked program and sets its uniforms by name. Build runs
 * first: it compiles both stages, links them and hands back the error text. Use must then bind the
 * program before a Set call, because glUniform writes to whichever program is current. Set finds
 * its uniform through Location, which asks the driver once per name and then answers from the map.
 */
#include "platform/render/gl_program.h"

#include "platform/render/gl.h"
#include <glm/gtc/type_ptr.hpp>

namespace engine::render::detail {
namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so without
// these lines the shared bodies would not compile there.
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that data() stays a valid target when the driver reports a length of
    // 0.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    if (const std::size_t end = log.find('\0'); end != std::string::npos) log.resize(end);  // the driver's terminator
    return log;
}

GLuint Compile(GLenum stage, const char* body, bool es, std::string& error) {
    const char* parts[] = {es ? kEsHeader : kDesktopHeader, body};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(shader, false);
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Build(const shaders::Source& source, bool es) {
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, source.vertex, es, error);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, source.fragment, es, error);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // Deleting an attached shader only marks it; the driver frees it once the program goes too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    // A stage that failed to compile makes the link fail as well, so the link log is used only
    // when no compile log explains it.
    if (error.empty() && !linked) error = "link: " + InfoLog(id_, true);
    return error.empty() ? error : std::string(source.name) + " shader, " + error;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Location(const char* name) {
    if (auto it = locations_.find(name); it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name);
    // A name the program doesn't use gives -1, which is cached too; glUniform silently ignores
    // that location.
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, Vector2 value) { glUniform2fv(Location(name), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* name, Vector3 value) { glUniform3fv(Location(name), 1, glm::value_ptr(value)); }
void GlProgram::Set(const char* name, const Matrix4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::render::detail
