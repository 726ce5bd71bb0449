#include "desktop/shader.h"

#include <optional>
#include <vector>

namespace desktop {

namespace {

// Nothing when the shader's or program's `status` is set, else the driver's log of why not, read
// through the matching pair of queries.
template <class GetInt, class GetLog>
std::optional<std::string> failure_log(GLuint object, GLenum status, GetInt get_int,
                                       GetLog get_log) {
    GLint ok = 0;
    get_int(object, status, &ok);
    if (ok) return std::nullopt;
    GLint length = 0;
    get_int(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    get_log(object, length, nullptr, text.data());
    return text.data();
}

std::string compile(GLenum kind, const char* source, GLuint& out) {
    out = glCreateShader(kind);
    glShaderSource(out, 1, &source, nullptr);
    glCompileShader(out);
    const auto log = failure_log(out, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
    if (!log) return {};
    glDeleteShader(out);
    out = 0;
    return (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + *log;
}

}  // namespace

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

std::string Shader::build(const char* vertex_source, const char* fragment_source) {
    GLuint vs = 0, fs = 0;
    if (std::string e = compile(GL_VERTEX_SHADER, vertex_source, vs); !e.empty()) return e;
    if (std::string e = compile(GL_FRAGMENT_SHADER, fragment_source, fs); !e.empty()) {
        glDeleteShader(vs);
        return e;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    const auto log = failure_log(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog);
    if (!log) return {};
    glDeleteProgram(program_);
    program_ = 0;
    return "link: " + *log;
}

}  // namespace desktop
