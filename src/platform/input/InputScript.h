// Scripted input for tests and the headless app: timed touches, drags, key presses and button presses
// by object path, read from a small text format and fed into the input queue frame by frame.
//
// One command per line; '#' starts a comment; blank lines are skipped. Every command starts with when it
// happens: seconds of unscaled time since the script's first frame ("1.5"; the first frame is 0), or a
// frame of the script ("f90"; the first frame is f1). Positions are screen pixels from the bottom left, or
// fractions of the screen's width or height ("0.5w 0.25h": half way across, a quarter of the way up, on any
// screen size); pixels depend on the screen (the headless screen is 1080 x 1920, the desktop window 540 x 960
// unless told). Fingers are 0 to 9.
//
//   0.5  tap 540 300             finger 0 down and up at (540, 300)
//   1    tap 540 300 2           ... with finger 2
//   2    drag 300 500 800 500 0.5  finger 0 down at (300, 500), moves there to (800, 500) over 0.5 s, up
//   2    drag 300 500 800 500 0.5 1  ... with finger 1
//   2    drag 0.28w 0.26h 0.74w 0.26h 0.5  the same kind of drag in fractions of the screen
//   f10  down 0 540 300          raw finger events: down, move, up (at its last position or a given
//   f11  move 0 560 300          one), cancel
//   f12  up 0
//   f13  cancel 1
//   3    key escape              a key down and up (names as KeyFromName reads them: back, home, a, 1...)
//   3.5  hold k 0.2              a key held for 0.2 s
//   4    press Canvas/Menu/StartButton  clicks the button at that object path (the rest of the line); a
//                                 path no object has when the press falls due logs a warning
//   4.5  type hello world         text typed into the focused input field (the rest of the line)
//   5    native Receiver Take {"code": 7}  a message from the native side for that object's operation
//                                 (the text is the rest of the line), delivered as the native bridge
//                                 delivers one
//   6    edit move 60 -2.8        a command for the level editor (the rest of the line): select PATH,
//                                 set FIELD VALUE (a beat's z, lane, arg or key, or Type.field of the
//                                 selected piece), place TEMPLATE Z LANE, move Z LANE, duplicate, delete,
//                                 undo, redo, save, play (from the selected beat), stop (back to editing)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

class InputScript {
public:
    // nullopt with `error` as "line N: what is wrong". `source` names the script in warnings it logs while
    // it plays.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error,
                                            std::string source = "input script");
    // nullopt with `error` as "FILE: line N: what is wrong" (or why the file cannot be read).
    static std::optional<InputScript> LoadFile(const std::filesystem::path& file, std::string& error);

    // Pushes into `input` every event due at `elapsed` seconds and script frame `frame` (1 = the first).
    void Feed(Input& input, double elapsed, uint64_t frame);
    bool finished() const { return firedCount_ >= commands_.size() && drags_.empty() && holds_.empty(); }
    size_t commandCount() const { return commands_.size(); }

private:
    // A position as the script gives it: each axis in pixels, or a fraction of the screen's width ('w') or
    // height ('h').
    struct ScriptPoint {
        Vec2 value{0, 0};
        char of[2] = {0, 0};
        // In pixels of a screen of this size.
        Vec2 On(Vec2 screen) const;
    };
    struct Command {
        enum Kind { Tap, Drag, Down, Move, Up, Cancel, Key, Hold, Press, Type, Native, Edit } kind;
        double time = 0;     // seconds, when byFrame is false
        uint64_t frame = 0;  // script frame, when byFrame is true
        bool byFrame = false;
        int finger = 0;
        ScriptPoint from, to;
        bool hasPosition = false;
        double duration = 0;
        KeyCode key = KeyCode::None;
        std::string text;
        std::string object, operation;  // a native message's receiver
        int line = 0;
    };
    struct Drag {
        int finger;
        Vec2 from, to;
        double start, duration;
    };
    struct HeldKey {
        KeyCode key;
        double until;
    };

    void Fire(Command& c, Input& input, double elapsed);

    std::string source_;
    std::vector<Command> commands_;  // in file order; commands due in the same frame run in that order
    // The commands by when they fall due, timed ones and framed ones apart, and how many of each have fired:
    // a frame looks only at the next ones due, however long the script.
    std::vector<size_t> byTime_, byFrame_;
    size_t nextTimed_ = 0, nextFramed_ = 0;
    size_t firedCount_ = 0;
    std::vector<size_t> due_;  // this frame's, reused
    std::vector<Drag> drags_;
    std::vector<HeldKey> holds_;
    std::vector<std::pair<int, Vec2>> lastPositions_;  // where each scripted finger was last put
};

}  // namespace engine
