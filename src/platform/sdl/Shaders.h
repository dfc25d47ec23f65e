// The shader sources the game carries (embedded from src/platform/sdl/shaders at build time), written
// as GLSL ES 3.00; a desktop core context gets the same text with its version line swapped.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdl/Gl.h"

namespace engine {

struct ShaderFile {
    const char* name;
    const char* text;
};
extern const ShaderFile kShaderFiles[];
extern const int kShaderFileCount;

// The text of a shader file by name ("mesh.vert"), made for `api`; empty when there is no such file.
std::string ShaderSourceFor(std::string_view name, gl::Api api);

// A linked program, or 0 with `error` set (the compiler's log, naming the file).
GLuint BuildProgram(std::string_view vertexFile, std::string_view fragmentFile, std::string& error);

}  // namespace engine
