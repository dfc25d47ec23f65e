// Writes a run's input as a script in the --script format (platform/input/InputScript.h), so that playing
// it back reproduces the run: a player's bug report is the file. It writes what the game read each frame
// (finger records, keys, button presses, typed text) against the frame number, and a header with the seed
// and the scene that ReadScript takes back.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/input/Input.h"

namespace app {

struct AppOptions;

class InputRecorder {
public:
    // `ok()` is false when the file cannot be written.
    InputRecorder(const std::string& file, const AppOptions& options, const std::string& scene);
    // Closes the file as Finish does, at the last frame it saw.
    ~InputRecorder() { Finish(lastFrame_); }
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool ok() const { return out_.good(); }

    // What `input` read in frame `frame` (1 = the first frame of the run); call after each frame.
    void AfterFrame(const engine::Input& input, uint64_t frame);
    // Releases what is still held and closes the file with the number of frames the run had.
    void Finish(uint64_t frames);

private:
    void Line(uint64_t frame, const std::string& text);

    std::ofstream out_;
    // The frame each key went down in; 0 while it is up.
    std::array<uint64_t, static_cast<size_t>(engine::KeyCode::Count)> keyDown_{};
    uint64_t lastFrame_ = 0;
    bool finished_ = false;
};

}  // namespace app
