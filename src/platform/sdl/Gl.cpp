// Storage and loading of the OpenGL entry points (see Gl.h).
#include "platform/sdl/Gl.h"

namespace engine::gl {

// Expands the header's list into one null pointer per entry, so Clear becomes a PFNGLCLEARPROC
// that must not be called until Load has filled it.
#define GOBBLE_GL_DEFINE(type, name) type name = nullptr;
GOBBLE_GL_FUNCTIONS(GOBBLE_GL_DEFINE)
#undef GOBBLE_GL_DEFINE

namespace {
Api gApi = Api::Es3;
}

std::string Load(void* (*getProc)(const char*)) {
    std::string missing;
// Stringizing the name restores the prefix: Clear is looked up as glClear.
#define GOBBLE_GL_LOAD(type, name)                      \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    GOBBLE_GL_FUNCTIONS(GOBBLE_GL_LOAD)
#undef GOBBLE_GL_LOAD
    return missing;
}

Api api() {
    return gApi;
}
void SetApi(Api a) {
    gApi = a;
}

}  // namespace engine::gl
