// SDL window and GL context creation, frame read-back and PNG writing (see Window.h).
#include "platform/sdl/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct ContextKind {
    gl::Api api;
    int profile;
    int major;
    int minor;
    const char* name;
};

// Open tries these in order and keeps the first that works, so ES 3.0 wins wherever the driver
// offers it.
constexpr ContextKind kKinds[] = {
    {gl::Api::Es3, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {gl::Api::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    auto w = std::make_unique<Window>(Private{});
    std::string tried;
    // GOBBLE_GL_CONTEXT=core goes straight to the fallback, so that it can be tried on a machine that has both.
    const char* want = std::getenv("GOBBLE_GL_CONTEXT");
    const bool coreOnly = want && std::string(want) == "core";
    for (const ContextKind& kind : kKinds) {
        if (coreOnly && kind.api != gl::Api::Core33) continue;
        // Attributes are global to SDL and persist between attempts, so each pass starts from the
        // defaults. They must be set before the window is created, because its pixel format is
        // chosen from them; that is why every kind gets a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        // context_ is null at the start of each pass, so this test also catches a failed window
        // creation, and SDL_GetError below then describes whichever call failed.
        if (w->context_) {
            // Entry points are looked up with the new context current, which SDL_GL_CreateContext
            // has seen to. A context lacking some of them is dropped and the next kind is tried.
            std::string missing = gl::Load(SDL_GL_GetProcAddress);
            if (missing.empty()) {
                w->api_ = kind.api;
                gl::SetApi(kind.api);
                break;
            }
            tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": missing " + missing;
            SDL_GL_DeleteContext(w->context_);
            w->context_ = nullptr;
        } else {
            tried += std::string(tried.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
        }
        if (w->window_) SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    // With both kinds failing, the text lists each reason, as in "OpenGL ES 3.0: missing ...;
    // OpenGL 3.3 core: ...".
    if (!w->context_) {
        error = "cannot create an OpenGL context (" + tried + ")";
        return nullptr;
    }
    // The swap interval belongs to the current context, so it can only be set once one has been
    // made.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    auto str = [](GLenum e) {
        const GLubyte* s = gl::GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->description_ = str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
    return w;
}

// The context goes before the window it was made for. Either may be null when Open gives up and
// discards a half-built object.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::vector<uint8_t> Window::ReadPixels(int& width, int& height) const {
    DrawableSize(width, height);
    // Four bytes per pixel: a 540-pixel row takes 2160 bytes.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    if (pixels.empty()) return pixels;
    // Alignment 1 means rows without padding, matching the buffer size computed above. The setting
    // stays in the context afterwards.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 1 trade places with 4 and 3, and
    // row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + row * static_cast<size_t>(y);
        uint8_t* b = pixels.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window shows no alpha; the file should not either.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

std::string WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
    // A buffer larger than needed is accepted and its tail ignored. The sign checks come first
    // because a negative size would turn huge when cast to size_t.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return "no pixels to write to " + file;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        return "cannot write " + file;
    }
    return {};
}

}  // namespace engine
