// Compiling and linking the embedded shaders for the context's dialect.
#include "platform/sdl/Shaders.h"

#include <vector>

namespace engine {

// Turns embedded shader text into a linked GL program. BuildProgram compiles the vertex and then
// the fragment file through Compile, which gets its text from ShaderSourceFor in the dialect of
// the running context. The first failure fills `error` and returns 0, after the GL objects made so
// far are deleted. A program that links belongs to the caller.
std::string ShaderSourceFor(std::string_view name, gl::Api api) {
    for (int i = 0; i < kShaderFileCount; ++i) {
        if (name != kShaderFiles[i].name) continue;
        std::string text = kShaderFiles[i].text;
        if (api == gl::Api::Core33) {
            // GLSL 3.30 accepts the precision statements, so only the version line differs.
            constexpr std::string_view kEs = "#version 300 es";
            // Text without this version line is returned unchanged.
            if (auto at = text.find(kEs); at != std::string::npos)
                text.replace(at, kEs.size(), "#version 330 core");
        }
        return text;
    }
    return {};
}

namespace {

// What the driver wrote about a shader's compile or a program's link; the same two calls serve both.
template <class GetIv, class GetInfoLog>
std::string InfoLog(GLuint id, GetIv getIv, GetInfoLog getInfoLog) {
    GLint len = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &len);
    // GL's length counts the closing zero. At least one zeroed byte is kept, so an empty log still
    // reads as a valid empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    getInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, std::string_view file, std::string& error) {
    std::string text = ShaderSourceFor(file, gl::api());
    if (text.empty()) {
        error = "no shader file " + std::string(file);
        return 0;
    }
    GLuint shader = gl::CreateShader(kind);
    const char* src = text.c_str();
    // The null length array tells GL that the source ends at its zero byte.
    gl::ShaderSource(shader, 1, &src, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(file) + ": " + InfoLog(shader, gl::GetShaderiv, gl::GetShaderInfoLog);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(std::string_view vertexFile, std::string_view fragmentFile, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexFile, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentFile, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return 0;
    }
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // GL only marks an attached shader for deletion, so these live on until the program itself is
    // deleted, and no later path has to free them.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(vertexFile) + " + " + std::string(fragmentFile) + ": " +
                InfoLog(program, gl::GetProgramiv, gl::GetProgramInfoLog);
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
