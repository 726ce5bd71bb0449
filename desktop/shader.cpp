/*
 * Compiles a vertex and a fragment shader and links them into one program, handing any failure
 * back as text that starts with the stage it came from. Objects made on the way are deleted when a
 * step fails, and after a failed link program_ is 0 again. The GL context must be current for
 * build and for the destructor.
 */
#include "desktop/shader.h"

#include <vector>

namespace desktop {

namespace {

std::string compile(GLenum kind, const char* source, GLuint& out) {
    out = glCreateShader(kind);
    glShaderSource(out, 1, &source, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    GLint length = 0;
    glGetShaderiv(out, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still reads as an empty C string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(out, length, nullptr, text.data());
    glDeleteShader(out);
    out = 0;
    return std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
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
    // GL keeps an attached shader alive until its program goes, so only the program is left to
    // own.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return {};
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program_, length, nullptr, text.data());
    glDeleteProgram(program_);
    program_ = 0;
    return std::string("link: ") + text.data();
}

}  // namespace desktop
