#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so the frontend links
// them directly instead of loading pointers at run time.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
