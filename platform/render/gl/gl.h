#pragma once
// The OpenGL ES 3.0 API, for the implementation files of the window and the renderers only.
#include <GLES3/gl3.h>
