// Reading input scripts and playing them into the input queue.
#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/NativeHost.h"

namespace engine {

namespace {

// Accumulated frame times carry rounding; a command falls due within a microsecond of its time.
constexpr double kTimeEpsilon = 1e-6;
// More fingers than a phone screen reports.
constexpr int kMaxFinger = 9;

// The result is a view into the caller's text, so that text has to outlive it. The casts to
// unsigned char are needed because isspace is undefined for a negative char, which a byte of UTF-8
// text can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the next word; `rest` keeps what follows it.
std::string_view NextWord(std::string_view& rest) {
    // Leading space goes before the word is measured, so an empty word means nothing is left, and
    // the loops over words stop on that. From "  tap 540 300" the word is "tap" and `rest` becomes
    // " 540 300".
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The text counts as a number only if from_chars uses up the whole of it, so "5x" fails instead of
// reading as 5. from_chars also reads "inf" and "nan"; the isfinite test turns them away before
// they reach range checks that a NaN would slip through.
bool ParseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A coordinate: pixels ("540"), or a fraction of the screen's width or height ("0.5w", "0.25h").
bool ParseCoord(std::string_view s, double& value, char& of) {
    of = 0;
    // "0.5w" leaves 0.5 in `value` and 'w' in `of`, while "540" leaves `of` at 0. A lone "w" is
    // stripped to nothing, which ParseDouble rejects.
    if (!s.empty() && (s.back() == 'w' || s.back() == 'h')) {
        of = s.back();
        s.remove_suffix(1);
    }
    return ParseDouble(s, value);
}

// A number too big for an int comes back as an error in `ec`, so a frame like f99999999999 is
// refused rather than wrapped.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// What is wrong with an editor command's words, or nothing: each verb takes its own arguments.
std::optional<std::string> EditUsageError(std::string_view command) {
    // Parse runs this check, so a misspelt command fails the load with its line number instead of
    // surfacing in the middle of a run. An empty command ends up in the unknown verb branch.
    std::string_view rest = command;
    const std::string_view verb = NextWord(rest);
    std::vector<std::string_view> words;
    for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) words.push_back(w);
    double ignored = 0;
    auto numbers = [&](size_t from) {
        for (size_t i = from; i < words.size(); ++i) {
            if (!ParseDouble(words[i], ignored)) return false;
        }
        return true;
    };
    if (verb == "select") {
        // A path may contain spaces, so several words are fine and one is enough.
        if (words.empty()) return "edit select PATH";
    } else if (verb == "set") {
        if (words.size() != 2) return "edit set FIELD VALUE";
    } else if (verb == "place") {
        // The size test has to come first. numbers(1) then skips the template name: in "place wall
        // 60 -2.8" it checks 60 and -2.8.
        if (words.size() != 3 || !numbers(1)) return "edit place TEMPLATE Z LANE";
    } else if (verb == "move") {
        if (words.size() != 2 || !numbers(0)) return "edit move Z LANE";
    } else if (verb == "duplicate" || verb == "delete" || verb == "undo" || verb == "redo" || verb == "save" ||
               verb == "play" || verb == "stop") {
        if (!words.empty()) return "edit " + std::string(verb) + " takes nothing more";
    } else {
        return "unknown edit command '" + std::string(verb) +
               "' (select, set, place, move, duplicate, delete, undo, redo, save, play, stop)";
    }
    return std::nullopt;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error, std::string source) {
    InputScript script;
    script.source_ = std::move(source);
    const std::string fingerRange = ", FINGER 0 to " + std::to_string(kMaxFinger);
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        // The last line may lack a newline: `nl` is then npos, substr takes everything, and
        // removing all of `text` ends the loop.
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // The cut happens before the verb is known, so the free text of type, press, native and
        // edit also ends at a '#'. The Trim below takes off the '\r' of a Windows line ending too.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        // Sets the error and yields nullopt, so a caller can leave Parse in one statement. The
        // first bad line ends the parse, and no partial script is handed out.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        Command c;
        c.line = lineNo;
        std::string_view rest = line;
        const std::string_view when = NextWord(rest);
        // "f30" means frame 30. Frames count from 1, so f0 is refused, and a lone "f" falls
        // through to ParseDouble, which rejects it.
        if (when.size() > 1 && when.front() == 'f') {
            int frame = 0;
            if (!ParseInt(when.substr(1), frame) || frame < 1)
                return fail("bad frame '" + std::string(when) + "'");
            c.byFrame = true;
            c.frame = static_cast<uint64_t>(frame);
        } else if (!ParseDouble(when, c.time) || c.time < 0) {
            return fail("a line starts with a time in seconds or a frame like f30, not '" +
                        std::string(when) + "'");
        }
        const std::string_view verb = NextWord(rest);
        std::vector<double> numbers;
        std::vector<char> units;  // per number: 'w' or 'h' for a fraction of the screen, else 0
        // `coords` of the numbers from `first` on are coordinates, which may be fractions of the screen;
        // every other number is a plain one.
        auto readNumbers = [&](size_t least, size_t most, size_t first = 0, size_t coords = 0) {
            // Reads from a copy, so `rest` stays where it was. For tap, "0.5w 0.25h 2" gives
            // numbers 0.5, 0.25, 2 and units w, h, 0; "2w" in third place is refused, because only
            // indexes 0 and 1 are coordinates there.
            std::string_view r = rest;
            numbers.clear();
            units.clear();
            while (!Trim(r).empty()) {
                double v = 0;
                char of = 0;
                if (!ParseCoord(NextWord(r), v, of)) return false;
                const size_t at = numbers.size();
                if (of && (at < first || at >= first + coords)) return false;
                numbers.push_back(v);
                units.push_back(of);
            }
            return numbers.size() >= least && numbers.size() <= most;
        };
        auto point = [&](size_t at) {
            return ScriptPoint{Vec2(numbers[at], numbers[at + 1]), {units[at], units[at + 1]}};
        };
        // An omitted finger means finger 0.
        auto finger = [&](size_t at) -> int {
            return numbers.size() > at ? static_cast<int>(numbers[at]) : 0;
        };
        // Checked before `finger` casts: a fraction or a huge number is no finger.
        auto badFinger = [&](size_t at) {
            if (numbers.size() <= at) return false;
            const double f = numbers[at];
            return f != std::floor(f) || f < 0 || f > kMaxFinger;
        };
        if (verb == "tap") {
            if (!readNumbers(2, 3, 0, 2) || badFinger(2)) return fail("tap X Y [FINGER]" + fingerRange);
            c.kind = Command::Tap;
            c.from = point(0);
            c.finger = finger(2);
        } else if (verb == "drag") {
            // The order of these tests matters: numbers[4] exists only once readNumbers has made
            // sure of at least five numbers.
            if (!readNumbers(5, 6, 0, 4) || numbers[4] < 0 || badFinger(5))
                return fail("drag X0 Y0 X1 Y1 SECONDS [FINGER]" + fingerRange);
            c.kind = Command::Drag;
            c.from = point(0);
            c.to = point(2);
            c.duration = numbers[4];
            c.finger = finger(5);
        } else if (verb == "down" || verb == "move") {
            if (!readNumbers(3, 3, 1, 2) || badFinger(0))
                return fail(std::string(verb) + " FINGER X Y" + fingerRange);
            c.kind = verb == "down" ? Command::Down : Command::Move;
            c.finger = finger(0);
            c.from = point(1);
        } else if (verb == "up") {
            // One number or three: a finger with only half a position is refused.
            if (!readNumbers(1, 3, 1, 2) || numbers.size() == 2 || badFinger(0))
                return fail("up FINGER [X Y]" + fingerRange);
            c.kind = Command::Up;
            c.finger = finger(0);
            c.hasPosition = numbers.size() == 3;
            if (c.hasPosition) c.from = point(1);
        } else if (verb == "cancel") {
            if (!readNumbers(1, 1) || badFinger(0)) return fail("cancel FINGER" + fingerRange);
            c.kind = Command::Cancel;
            c.finger = finger(0);
        } else if (verb == "key" || verb == "hold") {
            const std::string_view name = NextWord(rest);
            c.kind = verb == "key" ? Command::Key : Command::Hold;
            c.key = KeyFromName(name);
            if (c.key == KeyCode::None) return fail("unknown key '" + std::string(name) + "'");
            // The key name has already been taken off `rest`, so readNumbers sees just the
            // seconds. As with drag, numbers[0] may be read only after it succeeds.
            if (c.kind == Command::Hold && (!readNumbers(1, 1) || numbers[0] < 0))
                return fail("hold KEY SECONDS");
            if (c.kind == Command::Hold) c.duration = numbers[0];
            if (c.kind == Command::Key && !Trim(rest).empty()) return fail("key KEY");
        } else if (verb == "press" || verb == "type") {
            c.kind = verb == "press" ? Command::Press : Command::Type;
            c.text = std::string(Trim(rest));
            if (c.text.empty())
                return fail(std::string(verb) + " needs " + (verb == "press" ? "an object path" : "text"));
        } else if (verb == "native") {
            c.kind = Command::Native;
            c.object = std::string(NextWord(rest));
            c.operation = std::string(NextWord(rest));
            c.text = std::string(Trim(rest));
            if (c.object.empty() || c.operation.empty()) return fail("native OBJECT OPERATION TEXT");
        } else if (verb == "edit") {
            c.kind = Command::Edit;
            c.text = std::string(Trim(rest));
            if (auto usage = EditUsageError(c.text)) return fail(*usage);
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        script.commands_.push_back(std::move(c));
    }
    // Both lists hold indexes into commands_, which itself stays in file order. A smaller index is
    // therefore an earlier line, and Feed relies on that when it merges the two lists.
    for (size_t i = 0; i < script.commands_.size(); ++i)
        (script.commands_[i].byFrame ? script.byFrame_ : script.byTime_).push_back(i);
    const auto& commands = script.commands_;
    std::stable_sort(script.byTime_.begin(), script.byTime_.end(),
                     [&](size_t a, size_t b) { return commands[a].time < commands[b].time; });
    std::stable_sort(script.byFrame_.begin(), script.byFrame_.end(),
                     [&](size_t a, size_t b) { return commands[a].frame < commands[b].frame; });
    return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::filesystem::path& file, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ec;
    // The error_code overload does not throw. A path that does not exist gives false and is
    // reported by the stream test below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    // Parse works on views into the temporary string from buf.str(), which lives until the end of
    // this statement. Commands copy their text into strings of their own, so the script does not
    // depend on it afterwards.
    auto script = Parse(buf.str(), error, file.string());
    if (!script) error = file.string() + ": " + error;
    return script;
}

Vec2 InputScript::ScriptPoint::On(Vec2 screen) const {
    // The unit picks the side to measure on, not the axis: an x of "0.5h" on a 1080 x 1920 screen
    // is 960. Without a unit the value is already pixels and `screen` is ignored.
    auto axis = [&](float v, char unit) {
        return unit == 'w' ? v * screen.x : unit == 'h' ? v * screen.y : v;
    };
    return {axis(value.x, of[0]), axis(value.y, of[1])};
}

void InputScript::Fire(Command& c, Input& input, double elapsed) {
    // Fractions of the screen become pixels of the screen as it is now.
    const bool fractions = c.from.of[0] || c.from.of[1] || c.to.of[0] || c.to.of[1];
    const Vec2 screen = fractions ? input.screenSize() : Vec2(0);
    const Vec2 from = c.from.On(screen), to = c.to.On(screen);
    auto remember = [&](int finger, Vec2 p) {
        // A linear search is enough, since Parse admits only fingers 0 to 9 and the list holds one
        // entry per finger.
        auto it = std::find_if(lastPositions_.begin(), lastPositions_.end(),
                               [&](auto& l) { return l.first == finger; });
        if (it == lastPositions_.end()) {
            lastPositions_.emplace_back(finger, p);
        } else {
            it->second = p;
        }
    };
    auto last = [&](int finger) {
        for (const auto& [f, p] : lastPositions_) {
            if (f == finger) return p;
        }
        // A finger the script has not yet put down or moved counts as being at the bottom-left
        // corner.
        return Vec2(0);
    };
    switch (c.kind) {
        case Command::Tap:
            input.PushTouchDown(c.finger, from);
            input.PushTouchUp(c.finger, from);
            remember(c.finger, from);
            break;
        case Command::Drag:
            input.PushTouchDown(c.finger, from);
            remember(c.finger, from);
            // The drag runs from the frame that fires it, not from the time in the script, so a
            // late frame does not shorten it: due at 2.0 but fired at 2.01, a 0.5 s drag ends at
            // 2.51.
            drags_.push_back({c.finger, from, to, elapsed, c.duration});
            break;
        case Command::Down:
            input.PushTouchDown(c.finger, from);
            remember(c.finger, from);
            break;
        case Command::Move:
            input.PushTouchMove(c.finger, from);
            remember(c.finger, from);
            break;
        case Command::Up:
            input.PushTouchUp(c.finger, c.hasPosition ? from : last(c.finger));
            break;
        case Command::Cancel:
            input.PushTouchCancel(c.finger);
            break;
        case Command::Key:
            input.PushKeyDown(c.key);
            input.PushKeyUp(c.key);
            break;
        case Command::Hold:
            input.PushKeyDown(c.key);
            // Feed goes through holds_ before it fires commands, so even "hold k 0" keeps its key
            // down until the next Feed.
            holds_.push_back({c.key, elapsed + c.duration});
            break;
        case Command::Press:
            // Targets may appear during a run, so a missing one is only known (and reported) now.
            if (!input.world().FindByPath(c.text)) {
                Log::Warning(source_ + " line " + std::to_string(c.line) + ": press " + c.text +
                             ": no object has that path");
            }
            input.PushButtonPress(c.text);
            break;
        case Command::Type:
            input.PushText(c.text);
            break;
        case Command::Native:
            // Native messages go straight to the bridge and do not pass through the input queue.
            NativeBridge::Of(input.world()).Post(c.object, c.operation, c.text);
            break;
        case Command::Edit:
            input.PushEditCommand(c.text);
            break;
    }
}

// Expects `elapsed` and `frame` not to run backwards from call to call: the cursors into the
// sorted lists only advance, so a command fires once.
void InputScript::Feed(Input& input, double elapsed, uint64_t frame) {
    // Drags and holds under way move on first; a drag started this frame makes its first move next frame.
    for (size_t i = 0; i < drags_.size();) {
        Drag& d = drags_[i];
        // The share of the drag covered so far: started at 2.0 for 0.5 s, it is 0.4 at 2.2. A drag
        // of no duration counts as done, which also avoids dividing by zero.
        const double done = d.duration > 0 ? (elapsed - d.start) / d.duration : 1.0;
        if (done + kTimeEpsilon >= 1.0) {
            // The last move goes to the exact end point, however far the frame overshot the
            // duration, and the finger lifts there.
            input.PushTouchMove(d.finger, d.to);
            input.PushTouchUp(d.finger, d.to);
            // Erasing shifts the next drag into slot i, so i must not advance, and `d` must not be
            // used after this.
            drags_.erase(drags_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        input.PushTouchMove(d.finger, d.from + (d.to - d.from) * static_cast<float>(done));
        ++i;
    }
    for (size_t i = 0; i < holds_.size();) {
        if (elapsed + kTimeEpsilon >= holds_[i].until) {
            input.PushKeyUp(holds_[i].key);
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    due_.clear();
    // A long frame can make several commands due at once; the loop takes them all, and the cursor
    // then rests on the first one still to come.
    while (nextTimed_ < byTime_.size() && elapsed + kTimeEpsilon >= commands_[byTime_[nextTimed_]].time)
        due_.push_back(byTime_[nextTimed_++]);
    while (nextFramed_ < byFrame_.size() && frame >= commands_[byFrame_[nextFramed_]].frame)
        due_.push_back(byFrame_[nextFramed_++]);
    // Commands due together run in file order.
    std::sort(due_.begin(), due_.end());
    // Counting the commands as fired does not finish the script by itself: finished() also waits
    // for the drags and holds that Fire starts.
    firedCount_ += due_.size();
    for (size_t i : due_) Fire(commands_[i], input, elapsed);
}

}  // namespace engine
