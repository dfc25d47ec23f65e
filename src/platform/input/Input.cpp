// Turning the raw event queue into per-frame touch and key records. Each finger and each key shows at most
// one change of phase per frame; an event that would be a second change (an up right after a down, an up
// right after moves) waits in the queue for the next frame, so nothing is lost and every phase is seen.
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/input/InputScript.h"

namespace engine {

namespace {

constexpr std::string_view kKeyNames[] = {
    "none", "escape", "home", "return", "backspace", "space", "0", "1", "2", "3", "4", "5", "6", "7",
    "8",    "9",      "a",    "b",      "c",         "d",     "e", "f", "g", "h", "i", "j", "k", "l",
    "m",    "n",      "o",    "p",      "q",         "r",     "s", "t", "u", "v", "w", "x", "y", "z"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Per-finger marks for the frame being sampled.
enum FingerFlag : uint8_t { kBegan = 1, kMoved = 2, kFinished = 4 };

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "back" || lower == "esc") return KeyCode::Escape;
    if (lower == "enter") return KeyCode::Return;
    for (size_t i = 1; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == lower) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "none";
}

Input::Input(World& world) : world_(world) {}
Input::~Input() = default;

const Touch& Input::GetTouch(int index) const {
    static const Touch kNone{};
    if (index < 0 || index >= touchCount()) return kNone;
    return touches_[static_cast<size_t>(index)];
}

void Input::Push(Event::Kind kind, int finger, Vec2 position, KeyCode key, std::string text) {
    Event e;
    e.kind = kind;
    e.finger = finger;
    e.position = position;
    e.key = key;
    e.text = std::move(text);
    e.order = pushed_++;
    queue_.push_back(std::move(e));
}

void Input::PushTouchDown(int finger, Vec2 position) {
    Push(Event::Down, finger, position);
}
void Input::PushTouchMove(int finger, Vec2 position) {
    Push(Event::Move, finger, position);
}
void Input::PushTouchUp(int finger, Vec2 position) {
    Push(Event::Up, finger, position);
}
void Input::PushTouchCancel(int finger) {
    Push(Event::Cancel, finger);
}
void Input::PushKeyDown(KeyCode key) {
    Push(Event::KeyDown, 0, {}, key);
}
void Input::PushKeyUp(KeyCode key) {
    Push(Event::KeyUp, 0, {}, key);
}
void Input::PushText(std::string text) {
    Push(Event::Text, 0, {}, KeyCode::None, std::move(text));
}
void Input::PushButtonPress(std::string objectPath) {
    Push(Event::Press, 0, {}, KeyCode::None, std::move(objectPath));
}
void Input::PushEditCommand(std::string command) {
    Push(Event::Edit, 0, {}, KeyCode::None, std::move(command));
}

void Input::SetScript(InputScript script) {
    script_ = std::make_unique<InputScript>(std::move(script));
    scriptStart_ = -1;
}

bool Input::scriptRunning() const {
    return script_ && !script_->finished();
}

void Input::BeforeUpdate() {
    if (script_) {
        const Time& t = world_.time();
        if (scriptStart_ < 0) {
            scriptStart_ = t.unscaledTime;
            scriptStartFrame_ = t.frameCount;
        }
        script_->Feed(*this, t.unscaledTime - scriptStart_, t.frameCount - scriptStartFrame_ + 1);
        if (script_->finished()) script_.reset();
    }
    Sample();
}

void Input::Sample() {
    // Touches that ended last frame are gone; the others start this frame standing still.
    for (size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    previous_.resize(touches_.size());
    fingerFlags_.assign(touches_.size(), 0);
    for (size_t i = 0; i < touches_.size(); ++i) {
        previous_[i] = touches_[i].position;
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = Vec2(0);
    }
    for (auto& k : keys_) k &= kHeld;
    text_.clear();
    presses_.clear();
    edits_.clear();

    // What waited since earlier frames comes before anything new; a finger or key still waiting after
    // that keeps its new events behind the ones it waits on.
    SampleWaiting();
    for (Event& e : queue_) {
        switch (e.kind) {
            case Event::Down:
            case Event::Move:
            case Event::Up:
            case Event::Cancel: {
                auto line = waitingFingers_.find(e.finger);
                if (line != waitingFingers_.end() || !ApplyTouch(e)) {
                    if (line == waitingFingers_.end()) line = waitingFingers_.try_emplace(e.finger).first;
                    line->second.push_back(std::move(e));
                    ++waiting_;
                }
                break;
            }
            case Event::KeyDown:
            case Event::KeyUp: {
                if (e.key == KeyCode::None || e.key >= KeyCode::Count) break;
                std::deque<Event>& line = waitingKeys_[static_cast<size_t>(e.key)];
                if (!line.empty() || !ApplyKey(e)) {
                    line.push_back(std::move(e));
                    ++waiting_;
                }
                break;
            }
            case Event::Text:
                text_ += e.text;
                break;
            case Event::Press:
                presses_.push_back(e.text);
                break;
            case Event::Edit:
                edits_.push_back(e.text);
                break;
        }
    }
    queue_.clear();

    for (size_t i = 0; i < touches_.size() && i < previous_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Began) continue;
        t.deltaPosition = t.position - previous_[i];
        // A move back to where the finger was is no movement.
        if (t.phase == TouchPhase::Moved && t.deltaPosition == Vec2(0)) t.phase = TouchPhase::Stationary;
    }
}

// The events that waited, each finger's and key's from its front until one has to wait again. Fingers
// take their turns in the order their events were pushed, so fingers that go down in one frame keep the
// order they went down in.
void Input::SampleWaiting() {
    if (waiting_ == 0) return;
    using Next = std::pair<uint64_t, std::deque<Event>*>;
    std::vector<Next> next;
    next.reserve(waitingFingers_.size());
    for (auto& [finger, line] : waitingFingers_) next.emplace_back(line.front().order, &line);
    const auto later = [](const Next& a, const Next& b) { return a.first > b.first; };
    std::make_heap(next.begin(), next.end(), later);
    while (!next.empty()) {
        std::pop_heap(next.begin(), next.end(), later);
        std::deque<Event>& line = *next.back().second;
        next.pop_back();
        if (!ApplyTouch(line.front())) continue;  // this finger waits again, with the rest behind it
        line.pop_front();
        --waiting_;
        if (line.empty()) continue;
        next.emplace_back(line.front().order, &line);
        std::push_heap(next.begin(), next.end(), later);
    }
    std::erase_if(waitingFingers_, [](const auto& entry) { return entry.second.empty(); });
    for (std::deque<Event>& line : waitingKeys_) {
        while (!line.empty() && ApplyKey(line.front())) {
            line.pop_front();
            --waiting_;
        }
    }
}

// Applies one finger event to this frame's records; false when it has to wait for the next frame.
bool Input::ApplyTouch(const Event& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.finger; });
    const size_t index = static_cast<size_t>(it - touches_.begin());
    if (it == touches_.end()) {
        // Moves and ups of a finger that is not down are stray; drop them.
        if (e.kind != Event::Down) return true;
        touches_.push_back(Touch{e.finger, TouchPhase::Began, e.position, Vec2(0)});
        previous_.push_back(e.position);
        fingerFlags_.push_back(kBegan);
        return true;
    }
    uint8_t& flags = fingerFlags_[index];
    if (flags & (kBegan | kFinished)) return false;  // one change of phase per frame
    switch (e.kind) {
        case Event::Down:
            // Down again without an up: the finger is still down; take it as a move.
            [[fallthrough]];
        case Event::Move:
            it->position = e.position;
            it->phase = TouchPhase::Moved;
            flags |= kMoved;
            return true;
        case Event::Up:
        case Event::Cancel:
            if (flags & kMoved) return false;  // the moves show this frame, the end the next
            if (e.kind == Event::Up) it->position = e.position;
            it->phase = e.kind == Event::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            flags |= kFinished;
            return true;
        default:
            return true;
    }
}

bool Input::ApplyKey(const Event& e) {
    if (e.key == KeyCode::None || e.key >= KeyCode::Count) return true;
    uint8_t& k = keys_[static_cast<size_t>(e.key)];
    if (k & kChanged) return false;
    if (e.kind == Event::KeyDown) {
        if (k & kHeld) return true;  // key repeat
        k = kHeld | kDown | kChanged;
    } else {
        if (!(k & kHeld)) return true;
        k = kUp | kChanged;
    }
    return true;
}

}  // namespace engine
