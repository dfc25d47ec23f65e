#include "app/common/InputRecorder.h"

#include <cstdio>

#include "app/common/AppOptions.h"

namespace app {

namespace {

// Nine significant digits bring a float back bit for bit, so replayed fingers move by the same deltas.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string At(engine::Vec2 p) {
    return Number(p.x) + " " + Number(p.y);
}

// The script reads fingers 0 to 9 only.
constexpr int kMaxFinger = 9;

}  // namespace

InputRecorder::InputRecorder(const std::string& file, const AppOptions& options, const std::string& scene)
    : out_(file, std::ios::out | std::ios::trunc) {
    out_ << "# Recorded input: gobblerun-headless --script FILE --data EMPTY_DIR replays the run from the\n"
            "# save it started with. The seed, scene and frame count below are read back from here.\n"
         << "# seed " << options.seed << "\n";
    if (!scene.empty()) out_ << "# scene " << scene << "\n";
    // The save the run started from was prepared as the played script asked: a replay prepares it again.
    if (options.tutorialsSeen) out_ << "# save tutorials-seen\n";
    out_.flush();
}

void InputRecorder::Line(uint64_t frame, const std::string& text) {
    out_ << 'f' << frame << ' ' << text << '\n';
}

void InputRecorder::AfterFrame(const engine::Input& input, uint64_t frame) {
    if (finished_) return;
    lastFrame_ = frame;
    for (const std::string& path : input.buttonPresses()) Line(frame, "press " + path);
    for (const std::string& command : input.editCommands()) Line(frame, "edit " + command);
    for (const engine::Touch& t : input.touches()) {
        if (t.fingerId < 0 || t.fingerId > kMaxFinger) continue;
        const std::string finger = std::to_string(t.fingerId) + " ";
        switch (t.phase) {
            case engine::TouchPhase::Began:
                Line(frame, "down " + finger + At(t.position));
                break;
            case engine::TouchPhase::Moved:
                Line(frame, "move " + finger + At(t.position));
                break;
            case engine::TouchPhase::Ended:
                Line(frame, "up " + finger + At(t.position));
                break;
            case engine::TouchPhase::Canceled:
                Line(frame, "cancel " + finger);
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    }
    for (size_t k = 1; k < keyDown_.size(); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        if (input.GetKeyDown(key)) keyDown_[k] = frame;
        if (!input.GetKeyUp(key) || keyDown_[k] == 0) continue;
        const uint64_t down = keyDown_[k];
        keyDown_[k] = 0;
        const std::string name(engine::KeyName(key));
        // A key that came up the frame after it went down is a press; a longer one is a hold of that many
        // frames' time, due from its first frame.
        if (frame == down + 1) {
            Line(down, "key " + name);
        } else {
            char held[48];
            std::snprintf(held, sizeof held, "%.17g", static_cast<double>(frame - down) / 60.0);
            Line(down, "hold " + name + " " + held);
        }
    }
    // One line of text: a line break would end the command.
    if (const std::string& text = input.inputString(); !text.empty() && text.find('\n') == std::string::npos)
        Line(frame, "type " + text);
    // A run that crashes still leaves the input up to its last frame.
    out_.flush();
}

void InputRecorder::Finish(uint64_t frames) {
    if (finished_) return;
    finished_ = true;
    for (size_t k = 1; k < keyDown_.size(); ++k) {
        if (keyDown_[k] == 0) continue;
        char held[48];
        std::snprintf(held, sizeof held, "%.17g", static_cast<double>(frames + 1 - keyDown_[k]) / 60.0);
        Line(keyDown_[k],
             "hold " + std::string(engine::KeyName(static_cast<engine::KeyCode>(k))) + " " + held);
    }
    out_ << "# frames " << frames << "\n";
    out_.flush();
}

}  // namespace app
