// Reading clips and controllers from JSON (every member type is checked before it is read, so bad data is
// an error message, never an exception), override slots, and the per-world asset cache.
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

namespace {

// Turns JSON into immutable clips and controllers and back. Small readers check one member each
// and report through a shared error string, to which callers prepend their position, so a fault
// may read "transitions[2]: when[0]: unknown parameter 'x'". AnimatorController::FromJson resolves
// names to indices in a fixed order: parameters and clips, then states, then the entry and
// transitions that refer to them. The asset cache keys parsed results by path, and the field
// codecs use it to choose between a path and inline data in both directions.
bool ReadNumber(const Json& j, const char* key, float& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        error = std::string(key) + ": expected a number, got " + JsonTypeName(j[key]);
        return false;
    }
    out = j[key].get<float>();
    // A number can be valid JSON and still not fit a float, such as 1e39, so finiteness is tested
    // after the conversion.
    if (!std::isfinite(out)) {
        error = std::string(key) + ": expected a finite number";
        return false;
    }
    return true;
}

// A missing key is a success that leaves `out` as it was, so the caller's preset value serves as
// the default. 0 and 1 are not accepted as booleans.
bool ReadBool(const Json& j, const char* key, bool& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        error = std::string(key) + ": expected true or false, got " + JsonTypeName(j[key]);
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

// A missing key succeeds and leaves `out` alone. ClipFromJson relies on this to keep a default
// name, and callers that require a name test for an empty string afterwards.
bool ReadString(const Json& j, const char* key, std::string& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = std::string(key) + ": expected a string, got " + JsonTypeName(j[key]);
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// Asset paths are names inside the content folder; nothing may climb out of it.
bool SafeAssetPath(std::string_view path) {
    // Backslashes are refused outright because the loop below splits on '/' only, and a part such
    // as "..\x" would otherwise pass as an ordinary name.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        // An empty part comes from a doubled or trailing slash: "a/" leaves nothing after its last
        // slash and fails here, while "hero/run" passes as "hero" and then "run".
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Accepts a short form, "jump": "trigger", and a long form, "pace": {"type": "float", "default":
// 1.5}. `type` points at whichever value holds the type name, so both forms share the checks that
// follow.
bool ReadParameter(const std::string& name, const Json& j, AnimatorParameter& p, std::string& error) {
    p.name = name;
    const Json* type = &j;
    if (j.is_object()) {
        if (!OnlyMembers(j, {"type", "default"}, error)) return false;
        if (!j.contains("type")) {
            error = "needs a \"type\"";
            return false;
        }
        type = &j["type"];
    }
    if (!type->is_string()) {
        error = "expected \"bool\", \"trigger\", \"int\" or \"float\", got " + JsonTypeName(*type);
        return false;
    }
    const std::string t = type->get<std::string>();
    if (t == "bool") {
        p.type = AnimatorParameterType::Bool;
    } else if (t == "trigger") {
        p.type = AnimatorParameterType::Trigger;
    } else if (t == "int") {
        p.type = AnimatorParameterType::Int;
    } else if (t == "float") {
        p.type = AnimatorParameterType::Float;
    } else {
        error = "unknown parameter type \"" + t + "\"";
        return false;
    }
    // The short form has nowhere to put a default, so it ends here with the values the parameter
    // was constructed with.
    if (!j.is_object() || !j.contains("default")) return true;
    const Json& d = j["default"];
    switch (p.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            // The comma operator assigns the message and then yields false as the return value;
            // the same idiom with nullptr serves the functions that return a clip or a controller.
            if (!d.is_boolean()) return error = "default: expected true or false", false;
            p.defaultBool = d.get<bool>();
            return true;
        case AnimatorParameterType::Int: {
            if (!d.is_number_integer()) return error = "default: expected an integer", false;
            // Read at 64 bits before narrowing, so 2147483648 is reported as out of range and does
            // not wrap to a negative default.
            auto v = d.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return error = "default: integer out of 32-bit range", false;
            p.defaultInt = static_cast<int32_t>(v);
            return true;
        }
        case AnimatorParameterType::Float:
            if (!d.is_number()) return error = "default: expected a number", false;
            p.defaultFloat = d.get<float>();
            return true;
    }
    return true;
}

// Needs the controller's parameters to be complete already: the name is turned into an index here,
// and the parameter's type decides which tests are allowed. Bools and triggers take "is"; ints and
// floats take a comparison.
bool ReadCondition(const Json& j, const AnimatorController& c, AnimatorCondition& out, std::string& error) {
    if (!j.is_object()) return error = "expected an object, got " + JsonTypeName(j), false;
    if (!OnlyMembers(j, {"param", "is", "greater", "less", "equals", "notEqual"}, error)) return false;
    if (!j.contains("param") || !j["param"].is_string()) return error = "needs a \"param\" name", false;
    const std::string name = j["param"].get<std::string>();
    out.parameter = c.FindParameter(name);
    if (out.parameter < 0) return error = "unknown parameter '" + name + "'", false;
    const AnimatorParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // Counts the tests found, since a condition holds a single mode and threshold and a second
    // test would overwrite the first. A range such as 1 < x < 5 is written as two entries in
    // "when", which must both hold for the transition to be taken.
    int tests = 0;
    if (j.contains("is")) {
        ++tests;
        if (!flag)
            return error = "'" + name + "' is a number: compare it with greater, less or equals", false;
        if (!j["is"].is_boolean()) return error = "is: expected true or false", false;
        out.mode = j["is"].get<bool>() ? AnimatorCondition::If : AnimatorCondition::IfNot;
    }
    static constexpr std::pair<const char*, AnimatorCondition::Mode> kCompare[] = {
        {"greater", AnimatorCondition::Greater},
        {"less", AnimatorCondition::Less},
        {"equals", AnimatorCondition::Equals},
        {"notEqual", AnimatorCondition::NotEqual}};
    for (const auto& [key, mode] : kCompare) {
        if (!j.contains(key)) continue;
        ++tests;
        if (flag) return error = "'" + name + "' is a bool or trigger: test it with \"is\"", false;
        if (!j[key].is_number()) return error = std::string(key) + ": expected a number", false;
        out.mode = mode;
        out.threshold = j[key].get<float>();
    }
    if (tests > 1) return error = "one test per condition", false;
    // A bare {"param": "jump"} means the flag must be set, the same as "is": true. A number has no
    // such natural test, so leaving the comparison out is an error.
    if (tests == 0) {
        if (!flag)
            return error = "'" + name + "' is a number: compare it with greater, less or equals", false;
        out.mode = AnimatorCondition::If;
    }
    return true;
}

// Fills `t` and hands the source state back through `from`, because a transition does not store
// where it starts. All states and parameters must have been read before this runs.
bool ReadTransition(const Json& j, const AnimatorController& c, int& from, AnimatorTransition& t,
                    std::string& error) {
    if (!j.is_object()) return error = "expected an object, got " + JsonTypeName(j), false;
    if (!OnlyMembers(j, {"from", "to", "when", "exitTime", "toSelf", "duration"}, error)) return false;
    std::string fromName, toName;
    if (!j.contains("from") || !j.contains("to")) return error = "needs \"from\" and \"to\"", false;
    if (!ReadString(j, "from", fromName, error) || !ReadString(j, "to", toName, error)) return false;
    // -1 means both "any state" and "not found", so the next line looks at the name again to tell
    // them apart. The word "any" is matched before the state names are searched.
    from = fromName == "any" ? -1 : c.FindState(fromName);
    if (fromName != "any" && from < 0) return error = "from: unknown state '" + fromName + "'", false;
    t.to = c.FindState(toName);
    if (t.to < 0) return error = "to: unknown state '" + toName + "'", false;
    if (j.contains("when")) {
        const Json& when = j["when"];
        if (!when.is_array()) return error = "when: expected an array of conditions", false;
        for (size_t i = 0; i < when.size(); ++i) {
            AnimatorCondition cond;
            if (!ReadCondition(when[i], c, cond, error)) {
                error = "when[" + std::to_string(i) + "]: " + error;
                return false;
            }
            t.conditions.push_back(cond);
        }
    }
    // Counted in passes through the clip, not in seconds: 0.5 on a clip of 4 seconds is reached at
    // 2 seconds. Read into a local first, so the optional stays empty when the member is absent,
    // which is different from an exit time of 0.
    if (j.contains("exitTime")) {
        float exit = 0;
        if (!ReadNumber(j, "exitTime", exit, error)) return false;
        if (exit < 0) return error = "exitTime: must not be negative", false;
        t.exitTime = exit;
    }
    if (!ReadBool(j, "toSelf", t.toSelf, error)) return false;
    if (!ReadNumber(j, "duration", t.duration, error)) return false;
    if (t.duration < 0) return error = "duration: must not be negative", false;
    // With neither a condition nor an exit time, Animator::Ready would find nothing to fail on and
    // the transition would be taken at the first update that looked at it.
    if (!t.exitTime && t.conditions.empty()) {
        return error = "a transition needs conditions (\"when\"), an \"exitTime\" or both", false;
    }
    return true;
}

// A clip named inside a controller: an inline object or an asset path.
AnimationClipRef ReadClipEntry(const Json& j, std::string& error, const ClipLoader& loadClip,
                               std::string_view defaultName = {}) {
    // `defaultName` reaches inline objects only; a string goes to the loader, which names the clip
    // itself. An empty loader is allowed and makes any asset path an error, while inline clips
    // still work.
    if (j.is_string()) {
        if (!loadClip)
            return error = "clip asset '" + j.get<std::string>() + "' cannot be loaded here", nullptr;
        return loadClip(j.get<std::string>(), error);
    }
    return ClipFromJson(j, error, defaultName);
}

}  // namespace

// Returns nullptr with `error` set on the first problem; the half-filled clip is dropped, so no
// caller sees it. The clip's name matters beyond display: inside a controller it is the slot that
// states and overrides look up.
AnimationClipRef ClipFromJson(const Json& j, std::string& error, std::string_view defaultName) {
    if (!j.is_object()) return error = "expected a clip object, got " + JsonTypeName(j), nullptr;
    if (!OnlyMembers(j, {"name", "length", "loop", "events", "rootMotion", "curves"}, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    // Set before the read, because a missing "name" leaves the string untouched. An explicit empty
    // name replaces the default and is refused below.
    clip->name = std::string(defaultName);
    if (!ReadString(j, "name", clip->name, error) || !ReadNumber(j, "length", clip->length, error) ||
        !ReadBool(j, "loop", clip->loop, error)) {
        return nullptr;
    }
    if (clip->name.empty()) return error = "a clip needs a \"name\"", nullptr;
    if (clip->length < 0) return error = "length: must not be negative", nullptr;
    if (j.contains("rootMotion")) {
        // Writes three consecutive floats starting at x, so it depends on x, y and z lying next to
        // each other in Vec3.
        if (auto err = ReadFloats(j["rootMotion"], &clip->rootMotion.x, 3, "xyz")) {
            return error = "rootMotion: " + *err, nullptr;
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) return error = "events: expected an array", nullptr;
        for (size_t i = 0; i < events.size(); ++i) {
            const Json& e = events[i];
            const std::string where = "events[" + std::to_string(i) + "]: ";
            AnimationEvent ev;
            if (!e.is_object()) return error = where + "expected an object", nullptr;
            if (!OnlyMembers(e, {"time", "op", "arg"}, error) || !ReadNumber(e, "time", ev.time, error) ||
                !ReadString(e, "op", ev.op, error)) {
                return error = where + error, nullptr;
            }
            if (ev.op.empty()) return error = where + "needs an \"op\" name", nullptr;
            // The length has to be read before the events for this check. Both ends are allowed:
            // with length 2 an event at 2 is accepted and one at 2.5 refused, and a clip of length
            // 0 can only hold events at 0.
            if (ev.time < 0 || ev.time > clip->length) {
                return error = where + "time " + std::to_string(ev.time) + " is outside the clip (0 to " +
                               std::to_string(clip->length) + ")",
                       nullptr;
            }
            if (e.contains("arg")) ev.arg = ArgFromJson(e["arg"]);
            clip->events.push_back(std::move(ev));
        }
        // Animator::FireEvents walks this list in order within each pass and does no sorting of
        // its own. The stable sort keeps events with the same time in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Comes after "length" and "loop" have been read, since the curve reader is given both.
    if (j.contains("curves") && !CurvesFromJson(j["curves"], clip->length, clip->loop, clip->curves, error))
        return nullptr;
    return clip;
}

// Writes the form ClipFromJson reads. Root motion, events and curves are left out when they are
// zero or empty, while name, length and loop are written every time, so reading back does not
// depend on a default name.
Json ClipToJson(const AnimationClip& clip) {
    Json j{{"name", clip.name}, {"length", FloatToJson(clip.length)}, {"loop", clip.loop}};
    if (clip.rootMotion != Vec3(0)) j["rootMotion"] = FloatsToJson(&clip.rootMotion.x, 3);
    if (!clip.events.empty()) {
        Json events = Json::array();
        for (const AnimationEvent& e : clip.events) {
            Json ev{{"time", FloatToJson(e.time)}, {"op", e.op}};
            // An event without an argument holds monostate and gets no "arg" member, rather than
            // one with a null value.
            if (!std::holds_alternative<std::monostate>(e.arg)) ev["arg"] = ArgToJson(e.arg);
            events.push_back(std::move(ev));
        }
        j["events"] = std::move(events);
    }
    if (!clip.curves.empty()) j["curves"] = CurvesToJson(clip.curves);
    return j;
}

namespace {
// Turns the parameter index back into a name, so `owner` must be the controller the condition was
// read for; another controller's list would give a wrong name or an index out of range. A flag
// test is written with its "is" even if it was read from the bare form.
Json ConditionToJson(const AnimatorCondition& c, const AnimatorController& owner) {
    Json j{{"param", owner.parameters[static_cast<size_t>(c.parameter)].name}};
    switch (c.mode) {
        case AnimatorCondition::If:
            j["is"] = true;
            break;
        case AnimatorCondition::IfNot:
            j["is"] = false;
            break;
        case AnimatorCondition::Greater:
            j["greater"] = FloatToJson(c.threshold);
            break;
        case AnimatorCondition::Less:
            j["less"] = FloatToJson(c.threshold);
            break;
        case AnimatorCondition::Equals:
            j["equals"] = FloatToJson(c.threshold);
            break;
        case AnimatorCondition::NotEqual:
            j["notEqual"] = FloatToJson(c.threshold);
            break;
    }
    return j;
}

// The caller supplies `from`, as the transition itself knows only its target index. That index is
// looked up in `owner`, which must be the controller holding the transition.
Json TransitionToJson(const AnimatorTransition& t, const std::string& from, const AnimatorController& owner) {
    Json j{{"from", from}, {"to", owner.states[static_cast<size_t>(t.to)].name}};
    if (!t.conditions.empty()) {
        Json when = Json::array();
        for (const AnimatorCondition& c : t.conditions) when.push_back(ConditionToJson(c, owner));
        j["when"] = std::move(when);
    }
    // Tests whether an exit time is present, not its value, so an exit time of 0 is still written.
    // Dropping it could leave a transition with no condition at all, which ReadTransition refuses.
    if (t.exitTime) j["exitTime"] = FloatToJson(*t.exitTime);
    if (t.toSelf) j["toSelf"] = true;
    if (t.duration > 0) j["duration"] = FloatToJson(t.duration);
    return j;
}
}  // namespace

// Clips are written in full, including those that came from asset files, and states name them by
// slot. The result of a controller built by FromJson can therefore be read again without a clip
// loader.
Json AnimatorController::ToJson() const {
    // Indexed by the enum's value, so these names must stay in the order in which
    // AnimatorParameterType declares its members.
    static constexpr const char* kTypeNames[] = {"bool", "trigger", "int", "float"};
    Json params = Json::object();
    for (const AnimatorParameter& p : parameters) {
        Json entry{{"type", kTypeNames[static_cast<int>(p.type)]}};
        switch (p.type) {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                entry["default"] = p.defaultBool;
                break;
            case AnimatorParameterType::Int:
                entry["default"] = p.defaultInt;
                break;
            case AnimatorParameterType::Float:
                entry["default"] = FloatToJson(p.defaultFloat);
                break;
        }
        params[p.name] = std::move(entry);
    }
    Json clipList = Json::array();
    for (const AnimationClipRef& c : clips) clipList.push_back(ClipToJson(*c));
    Json stateList = Json::array();
    Json transitions = Json::array();
    for (const AnimatorState& s : states) {
        Json state{{"name", s.name}, {"speed", FloatToJson(s.speed)}};
        if (!s.clip.empty()) state["clip"] = s.clip;
        stateList.push_back(std::move(state));
        // Flattens the per-state lists into one array, with any-state transitions last. FromJson
        // sorts them back by "from", and the order within each source survives; that order matters
        // because FindTransition takes the first transition that is ready.
        for (const AnimatorTransition& t : s.transitions)
            transitions.push_back(TransitionToJson(t, s.name, *this));
    }
    for (const AnimatorTransition& t : anyStateTransitions)
        transitions.push_back(TransitionToJson(t, "any", *this));
    Json j{
        {"parameters", std::move(params)}, {"clips", std::move(clipList)}, {"states", std::move(stateList)}};
    if (!name.empty()) j["name"] = name;
    if (!states.empty()) j["entry"] = states[static_cast<size_t>(entryState)].name;
    if (!transitions.empty()) j["transitions"] = std::move(transitions);
    return j;
}

// Returns the index of the exact name, or -1. Transitions and Animator store this index, not the
// name, so reordering `states` after loading would redirect them.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Returns -1 for an unknown name. The index is also valid in each Animator's own parameter list,
// because EnsureParameters copies this one in the same order and loose parameters are added after
// it.
int AnimatorController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == paramName) return static_cast<int>(i);
    }
    return -1;
}

// Matches the clip's name, not the asset path it was loaded from. A null result doubles as the "no
// such slot" answer for addClip and for the override controller.
AnimationClipRef AnimatorController::FindClip(std::string_view slot) const {
    for (const auto& c : clips) {
        if (c->name == slot) return c;
    }
    return nullptr;
}

// Builds a mutable controller and hands it out as const, so once loaded it can be shared between
// animators. Any failure returns nullptr and drops what was built so far.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& j, std::string& error,
                                                                       const ClipLoader& loadClip) {
    if (!j.is_object()) return error = "expected a controller object, got " + JsonTypeName(j), nullptr;
    if (!OnlyMembers(j, {"name", "parameters", "clips", "states", "entry", "transitions"}, error))
        return nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (!ReadString(j, "name", c->name, error)) return nullptr;

    if (j.contains("parameters")) {
        const Json& params = j["parameters"];
        if (!params.is_object()) return error = "parameters: expected an object of name: type", nullptr;
        for (auto it = params.begin(); it != params.end(); ++it) {
            AnimatorParameter p;
            if (!ReadParameter(it.key(), it.value(), p, error))
                return error = "parameters." + it.key() + ": " + error, nullptr;
            // The position in this list becomes the parameter's index. The JSON refers to
            // parameters by name, so their order in the file carries no meaning.
            c->parameters.push_back(std::move(p));
        }
    }
    // Keeps clip names unique, since a slot lookup stops at the first match. It reads the clip's
    // name at once, so both callers rule out null first.
    auto addClip = [&](AnimationClipRef clip, const std::string& where) {
        if (c->FindClip(clip->name)) return error = where + "two clips are named '" + clip->name + "'", false;
        c->clips.push_back(std::move(clip));
        return true;
    };
    if (j.contains("clips")) {
        const Json& clips = j["clips"];
        if (!clips.is_array()) return error = "clips: expected an array", nullptr;
        for (size_t i = 0; i < clips.size(); ++i) {
            const std::string where = "clips[" + std::to_string(i) + "]: ";
            AnimationClipRef clip = ReadClipEntry(clips[i], error, loadClip);
            if (!clip) return error = where + error, nullptr;
            if (!addClip(std::move(clip), where)) return nullptr;
        }
    }
    // At least one state is required because Animator::Tick enters the entry state and indexes the
    // list without asking whether it is empty.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        return error = "states: expected a non-empty array", nullptr;
    }
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const Json& s = states[i];
        const std::string where = "states[" + std::to_string(i) + "]: ";
        if (!s.is_object()) return error = where + "expected an object", nullptr;
        AnimatorState state;
        if (!OnlyMembers(s, {"name", "clip", "speed"}, error) || !ReadString(s, "name", state.name, error) ||
            !ReadNumber(s, "speed", state.speed, error)) {
            return error = where + error, nullptr;
        }
        if (state.name.empty()) return error = where + "a state needs a \"name\"", nullptr;
        if (c->FindState(state.name) >= 0)
            return error = where + "two states are named '" + state.name + "'", nullptr;
        // The animator clamps its own speed at 0 as well, so the playhead never runs backwards in
        // an update; FireEvents depends on that when it looks for events after the old time and up
        // to the new one.
        if (state.speed < 0) return error = where + "speed: must not be negative", nullptr;
        if (s.contains("clip")) {
            const Json& clip = s["clip"];
            // A string is tried as the name of a clip already in the list and only then as an
            // asset path. With a clip named "run" listed, "run" reuses it, while "hero/run" goes
            // to the loader. An inline object without a name takes the state's.
            if (clip.is_string() && c->FindClip(clip.get<std::string>())) {
                state.clip = clip.get<std::string>();
            } else {
                AnimationClipRef inline_ = ReadClipEntry(clip, error, loadClip, state.name);
                if (!inline_) return error = where + "clip: " + error, nullptr;
                // The name has to be copied before the next line moves the pointer away.
                state.clip = inline_->name;
                if (!addClip(std::move(inline_), where)) return nullptr;
            }
        }
        c->states.push_back(std::move(state));
    }
    if (j.contains("entry")) {
        std::string entry;
        if (!ReadString(j, "entry", entry, error)) return nullptr;
        c->entryState = c->FindState(entry);
        if (c->entryState < 0) return error = "entry: unknown state '" + entry + "'", nullptr;
    }
    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array()) return error = "transitions: expected an array", nullptr;
        for (size_t i = 0; i < ts.size(); ++i) {
            int from = -1;
            AnimatorTransition t;
            // States and parameters are complete by now, so a transition may lead to a state
            // listed further down than its source.
            if (!ReadTransition(ts[i], *c, from, t, error)) {
                return error = "transitions[" + std::to_string(i) + "]: " + error, nullptr;
            }
            if (from < 0) {
                c->anyStateTransitions.push_back(std::move(t));
            } else {
                c->states[static_cast<size_t>(from)].transitions.push_back(std::move(t));
            }
        }
    }
    return c;
}

AnimatorOverrideController::AnimatorOverrideController(AnimatorControllerRef base) : base_(std::move(base)) {}

// Replaces the clip of a slot the base controller has; a null clip removes the replacement, so the
// base clip plays again. Returns false, changing nothing, for an unknown slot or without a base.
bool AnimatorOverrideController::SetClip(std::string_view slot, AnimationClipRef clip) {
    if (!base_ || !base_->FindClip(slot)) return false;
    auto it =
        std::find_if(overrides_.begin(), overrides_.end(), [&](const auto& o) { return o.first == slot; });
    if (!clip) {
        if (it != overrides_.end()) overrides_.erase(it);
    } else if (it != overrides_.end()) {
        it->second = std::move(clip);
    } else {
        overrides_.emplace_back(std::string(slot), std::move(clip));
    }
    // Animator::ResolveClip compares this number with the one it cached, so an animator already
    // playing the slot picks up the new clip without leaving its state or losing its time.
    ++version_;
    return true;
}

// A replacement wins over the base clip. The result is null when the slot is in neither place or
// there is no base.
AnimationClipRef AnimatorOverrideController::GetClip(std::string_view slot) const {
    for (const auto& [name, clip] : overrides_) {
        if (name == slot) return clip;
    }
    return base_ ? base_->FindClip(slot) : nullptr;
}

AnimationClipRef AnimationAssets::LoadClip(std::string_view path, std::string& error) {
    const std::string key(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (!SafeAssetPath(path)) return error = "'" + key + "' is not a clip asset path", nullptr;
    const auto file = world_.resources().contentDir() / "anim" / (key + ".clip.json");
    Json j;
    if (!ReadJsonFile(file, j, error)) return nullptr;
    const size_t slash = key.rfind('/');
    AnimationClipRef clip = ClipFromJson(j, error, slash == std::string::npos ? key : key.substr(slash + 1));
    if (!clip) return error = file.string() + ": " + error, nullptr;
    // Stored only on success, so a failed load is tried again from disk at the next request.
    clips_[key] = clip;
    return clip;
}

// Works as LoadClip does, with its own cache and file suffix. The loader passed to the parser goes
// through LoadClip, so two controllers naming the same clip path hold the same clip object.
AnimatorControllerRef AnimationAssets::LoadController(std::string_view path, std::string& error) {
    const std::string key(path);
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    if (!SafeAssetPath(path)) return error = "'" + key + "' is not a controller asset path", nullptr;
    const auto file = world_.resources().contentDir() / "anim" / (key + ".controller.json");
    Json j;
    if (!ReadJsonFile(file, j, error)) return nullptr;
    AnimatorControllerRef c = AnimatorController::FromJson(
        j, error, [this](std::string_view clipPath, std::string& err) { return LoadClip(clipPath, err); });
    if (!c) return error = file.string() + ": " + error, nullptr;
    controllers_[key] = c;
    return c;
}

// null clears the field, a string loads a shared controller from the cache, and anything else is
// parsed as an inline controller belonging to this field. An empty status means success; on
// failure the message is returned and `out` keeps its old value.
Status FieldCodec<AnimatorControllerRef>::Read(const Json& j, AnimatorControllerRef& out, LoadContext& ctx) {
    std::string error;
    AnimationAssets& assets = AnimationAssets::Of(ctx.world());
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    AnimatorControllerRef c = j.is_string() ? assets.LoadController(j.get<std::string>(), error)
                                            : AnimatorController::FromJson(
                                                  j, error, [&assets](std::string_view p, std::string& err) {
                                                      return assets.LoadClip(p, err);
                                                  });
    if (!c) return error;
    out = std::move(c);
    return std::nullopt;
}

// Follows the same three cases as the controller codec. An inline clip must carry its own "name"
// here, as no default is passed.
Status FieldCodec<AnimationClipRef>::Read(const Json& j, AnimationClipRef& out, LoadContext& ctx) {
    std::string error;
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    AnimationClipRef clip = j.is_string()
                                ? AnimationAssets::Of(ctx.world()).LoadClip(j.get<std::string>(), error)
                                : ClipFromJson(j, error);
    if (!clip) return error;
    out = std::move(clip);
    return std::nullopt;
}

// Finds a path by pointer identity, not by content: an inline controller equal to a loaded one
// still gives an empty string. The scan covers the whole cache.
std::string AnimationAssets::PathOf(const AnimatorController* controller) const {
    for (const auto& [path, c] : controllers_) {
        if (c.get() == controller) return path;
    }
    return {};
}

std::string AnimationAssets::PathOf(const AnimationClip* clip) const {
    for (const auto& [path, c] : clips_) {
        if (c.get() == clip) return path;
    }
    return {};
}

// Writes the path when the controller came from the asset cache, so the scene keeps a reference
// and not a copy. Otherwise, or when the world has no cache, it writes the full object; an empty
// field becomes null, which Read turns back into an empty one.
Json FieldCodec<AnimatorControllerRef>::Write(const AnimatorControllerRef& value, const WriteContext& ctx) {
    if (!value) return nullptr;
    const AnimationAssets* assets = ctx.world().GetSystem<AnimationAssets>();
    std::string path = assets ? assets->PathOf(value.get()) : std::string();
    return path.empty() ? value->ToJson() : Json(path);
}

// The same choice for a clip: its asset path if the cache knows this very object, else its full
// contents.
Json FieldCodec<AnimationClipRef>::Write(const AnimationClipRef& value, const WriteContext& ctx) {
    if (!value) return nullptr;
    const AnimationAssets* assets = ctx.world().GetSystem<AnimationAssets>();
    std::string path = assets ? assets->PathOf(value.get()) : std::string();
    return path.empty() ? ClipToJson(*value) : Json(path);
}

}  // namespace engine
