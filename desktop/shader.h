#pragma once
// A linked GLSL program. Compile and link errors come back as one message, so the window can say
// why it cannot draw instead of drawing nothing.
#include <string>

#include "desktop/gl.h"

namespace desktop {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Empty on success, else the compiler's or linker's message.
    std::string build(const char* vertex_source, const char* fragment_source);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace desktop
