// Animation data the animator plays: clips (a length, a loop flag, events at times, a root-motion velocity,
// keyframe curves on the animated object's parts),
// the controller graph (parameters, states, transitions on parameter conditions and exit times, an entry
// state) and override controllers that swap the clip of a named slot. Controllers and clips are JSON,
// inline in scene data or as assets named by path in the content folder:
//   <content>/anim/<path>.controller.json and <content>/anim/<path>.clip.json
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace engine {

// A clip calls `op` on every component of the animator's object that registers it when its playhead
// reaches `time` (seconds into the clip), once per pass through the clip.
struct AnimationEvent {
    float time = 0;
    std::string op;
    OpArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds; 0 is a clip that is over as soon as it starts
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    // Movement of the animated object, in its own axes, per second of the clip (used with applyRootMotion).
    Vec3 rootMotion{0, 0, 0};
    // At most one curve per part and property.
    std::vector<AnimationCurve> curves;
    // Paths of this clip already reported missing, so a clip shared by a crowd warns once per path.
    mutable std::vector<std::string> missingPathsReported;
};
using AnimationClipRef = std::shared_ptr<const AnimationClip>;

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;
    int32_t defaultInt = 0;
    float defaultFloat = 0;
};

// A test on one parameter: bools and triggers must be set (or, with IfNot, clear); numbers compare
// against a threshold.
struct AnimatorCondition {
    enum Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;
    Mode mode = If;
    float threshold = 0;
};

// Leaves the state it belongs to (or any state) for `to` when all conditions hold and, with an exit time,
// in the update in which the state's normalized time reaches it.
struct AnimatorTransition {
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalized (1 = the end of the first pass)
    bool toSelf = false;            // an any-state transition may restart the state it is in
    // Seconds over which the pose fades from the state left to the state entered; 0 cuts.
    float duration = 0;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // the slot name; "" plays nothing
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

// Finds a clip asset by path while a controller is read; nullptr with `error` set when it cannot.
using ClipLoader = std::function<AnimationClipRef(std::string_view path, std::string& error)>;

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClipRef> clips;  // one per slot, by clip name
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int entryState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view paramName) const;
    AnimationClipRef FindClip(std::string_view slot) const;

    // Reads a controller; nullptr with `error` naming the place on bad data. `loadClip` resolves clips
    // given by asset path (none given: paths are refused).
    static std::shared_ptr<const AnimatorController> FromJson(const Json& j, std::string& error,
                                                              const ClipLoader& loadClip = {});
    // The same form back, every clip in place.
    Json ToJson() const;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Reads one clip: {"name", "length", "loop", "events": [{"time", "op", "arg"}], "rootMotion": [x, y, z],
// "curves": [...]} (curves in the form AnimationCurve.h shows).
AnimationClipRef ClipFromJson(const Json& j, std::string& error, std::string_view defaultName = {});
Json ClipToJson(const AnimationClip& clip);

// A controller whose graph is another's with some clips replaced by slot name. It is shared: the game keeps
// it and keeps replacing slots, and an animator playing it sees each change from its next update.
class AnimatorOverrideController {
public:
    // Over another override, copy it: the same graph and the same replacements.
    explicit AnimatorOverrideController(AnimatorControllerRef base);

    const AnimatorControllerRef& baseController() const { return base_; }
    // Replaces the clip of a slot of the base controller; nullptr restores the base clip. Returns false
    // (and changes nothing) when the base has no such slot.
    bool SetClip(std::string_view slot, AnimationClipRef clip);
    // The clip the slot plays now.
    AnimationClipRef GetClip(std::string_view slot) const;
    // Bumped by every replacement, so animators know to look their clip up again.
    uint64_t version() const { return version_; }

private:
    AnimatorControllerRef base_;
    std::vector<std::pair<std::string, AnimationClipRef>> overrides_;
    uint64_t version_ = 0;
};

// Controller and clip assets of one world, read once by path and shared by every animator that names them.
class AnimationAssets : public WorldService<AnimationAssets> {
public:
    explicit AnimationAssets(World& world) : world_(world) {}

    // nullptr with `error` naming the file when the asset is missing or broken.
    AnimatorControllerRef LoadController(std::string_view path, std::string& error);
    AnimationClipRef LoadClip(std::string_view path, std::string& error);
    // The path a loaded asset was named by; "" for one written in place.
    std::string PathOf(const AnimatorController* controller) const;
    std::string PathOf(const AnimationClip* clip) const;

private:
    World& world_;
    std::unordered_map<std::string, AnimatorControllerRef> controllers_;
    std::unordered_map<std::string, AnimationClipRef> clips_;
};

// Scene data: a controller is an asset path ("Anim/Player") or an inline controller object.
template <>
struct FieldKindOf<AnimatorControllerRef> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<AnimatorControllerRef> {
    static Status Read(const Json& j, AnimatorControllerRef& out, LoadContext& ctx);
    static Json Write(const AnimatorControllerRef& value, const WriteContext& ctx);
};

// Scene data: a clip is an asset path ("Anim/KickSpin") or an inline clip object.
template <>
struct FieldKindOf<AnimationClipRef> {
    static constexpr FieldKind kind = FieldKind::Asset;
};
template <>
struct FieldCodec<AnimationClipRef> {
    static Status Read(const Json& j, AnimationClipRef& out, LoadContext& ctx);
    static Json Write(const AnimationClipRef& value, const WriteContext& ctx);
};

}  // namespace engine
