#pragma once
// Compiling and linking GL ES shader programs, shared by the world and UI renderers.
// Needs a current GL ES 3.0 context.
#include <string>
#include <string_view>

#include <GLES3/gl3.h>

namespace precinct {

// The linked program, or 0 with the compiler's or linker's words in `error`.
GLuint linkShaderProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);

}  // namespace precinct
