// The game window and its OpenGL context: OpenGL ES 3.0 first (what phones run), desktop OpenGL 3.3 core
// when the system offers no ES context (or GOBBLE_GL_CONTEXT=core asks for it). Also reads the finished
// frame back for screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/Gl.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Gobble Run";
    int width = 540;
    int height = 960;
    // Screenshots and benchmarks render without showing anything.
    bool hidden = false;
    bool vsync = true;
};

class Window {
public:
    // SDL's video subsystem must be initialised. Returns nullptr with `error` set when no context of
    // either kind can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    gl::Api api() const { return api_; }
    // "OpenGL ES 3.0 Mesa ..." as the driver names itself.
    const std::string& description() const { return description_; }
    // The framebuffer size in pixels (the pointer and the UI work in these).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // The back buffer as RGBA rows from the top; call before Swap.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;

    struct Private {};
    explicit Window(Private) {}

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    gl::Api api_ = gl::Api::Es3;
    std::string description_;
};

// Writes RGBA rows (top first) as a PNG. Returns the error text on failure.
std::string WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
