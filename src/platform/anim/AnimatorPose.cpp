// Binding clip curves to the parts of an animated object and writing their values, blended while a
// crossfade runs.
#include "platform/anim/AnimatorPose.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// More clips than this through one animator (shop previews cycling through every kick) start the cache
// over rather than keeping every clip ever seen alive.
constexpr size_t kMaxBindings = 64;

// Turns a state's running time into a time inside the clip. A clip 2 seconds long asked for time 5
// gives 2 when it does not loop, so the last pose stays, and 1 when it loops. A clip without
// length gives 0, which also keeps fmod away from a zero divisor.
float LocalTime(const AnimationClip& clip, double time) {
    if (clip.length <= 0) return 0;
    const double length = clip.length;
    if (!clip.loop) return static_cast<float>(std::min(time, length));
    // A state's clip is mostly in its first or second pass, where the remainder is the same without a
    // division: taking one length from a time less than two lengths is exact.
    if (time >= 0 && time < length) return static_cast<float>(time);
    // At exactly one length this gives 0, so a looping clip is back on its first pose there rather
    // than on its last.
    if (time >= length && time < 2 * length) return static_cast<float>(time - length);
    return static_cast<float>(std::fmod(time, length));
}

// Weight 0 gives `from` and weight 1 gives `to`. An on/off flag has no middle value, so it
// switches at the halfway point, and 0.5 itself already takes `to`.
Vec4 Blend(CurveProperty property, Vec4 from, Vec4 to, float weight) {
    switch (property) {
        case CurveProperty::Rotation:
            return SlerpShortest(from, to, weight, false);
        case CurveProperty::Active:
            return weight >= 0.5f ? to : from;
        default:
            return from + (to - from) * weight;
    }
}

}  // namespace

// Drops the bindings but keeps the part and channel tables. Both binding indices must go to -1
// along with them, since they point into the emptied list.
void AnimatorPose::Reset() {
    EndFade();
    bindings_.clear();
    toBinding_ = -1;
    fromBinding_ = -1;
}

// Returns the index of the part with this path, adding it on first use. A path that finds nothing
// still gets an entry, with a null transform, so indices stay valid and FindParts can fill it in
// when the part turns up later.
uint16_t AnimatorPose::PartFor(Transform& root, const std::string& path) {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].path == path) return static_cast<uint16_t>(i);
    }
    Part part;
    part.path = path;
    if (Transform* t = root.Find(path)) {
        part.object = engine::Ref(&t->gameObject());
        part.transform = t;
    }
    parts_.push_back(std::move(part));
    return static_cast<uint16_t>(parts_.size() - 1);
}

// A channel is one property of one part, shared by the clips that animate it. Its index is also
// its slot in the value arrays Apply fills, which is how two clips meet on the same value.
uint16_t AnimatorPose::ChannelFor(uint16_t part, CurveProperty property) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].part == part && channels_[i].property == property) return static_cast<uint16_t>(i);
    }
    Channel c;
    c.part = part;
    c.property = property;
    channels_.push_back(c);
    const auto index = static_cast<uint16_t>(channels_.size() - 1);
    // Noted on the part so PlanWrites can pair position with rotation without searching.
    if (property == CurveProperty::Position) parts_[part].positionChannel = index;
    if (property == CurveProperty::Rotation) parts_[part].rotationChannel = index;
    return index;
}

void AnimatorPose::ReportMissing(Transform& root, const Binding& binding) const {
    const AnimationClip& clip = *binding.clip;
    for (uint16_t ch : binding.channels) {
        const Part& part = parts_[channels_[ch].part];
        if (part.transform) continue;
        auto& reported = clip.missingPathsReported;
        if (std::find(reported.begin(), reported.end(), part.path) != reported.end()) continue;
        // Added before the next channel is looked at, so a missing part with both position and
        // rotation curves gives one warning.
        reported.push_back(part.path);
        Log::Warning("clip '" + clip.name + "': '" + root.gameObject().name + "' has no part '" + part.path +
                     "'; its curves are skipped");
    }
}

// Looks the parts up again when they were never looked up, when the parenting stamp has moved, or
// when a part found earlier has been freed. Must run before cached transforms are used, because
// those are plain pointers.
void AnimatorPose::FindParts(Transform& root) {
    bool stale = !partsFound_ || partsStamp_ != Transform::LastParentingStamp();
    // A part can only have gone if something was freed since the last look.
    if (!stale && freeingsSeen_ != freeings_) {
        for (size_t i = 0; i < parts_.size() && !stale; ++i) {
            // A set transform whose object reference is empty belongs to a freed part. A part that
            // was never found has neither and does not count as stale.
            stale = parts_[i].transform && !parts_[i].object;
        }
        // Nothing of ours went, so the scan is skipped until the next freeing.
        if (!stale) freeingsSeen_ = freeings_;
    }
    if (!stale) return;
    freeingsSeen_ = freeings_;
    partsFound_ = true;
    partsStamp_ = Transform::LastParentingStamp();
    for (Part& part : parts_) {
        Transform* t = root.Find(part.path);
        part.object = engine::Ref(t ? &t->gameObject() : nullptr);
        part.transform = t;
    }
    for (Binding& b : bindings_) {
        // The plans hold their own copies of the transforms. Which channels they write does not
        // depend on the lookup, so patching the pointers is enough.
        for (WriteOp& op : b.plan) op.transform = parts_[channels_[op.channel].part].transform;
    }
    fadePlanStale_ = true;
    for (const Binding& b : bindings_) ReportMissing(root, b);
}

// Finds or builds the binding of a clip. Curves with identical key times form one track, so the
// segment for a time is searched once per track. With curves A, B, C where A and C share times,
// the tracks are A (count 2) and B (count 1), and trackOf is 0, 1, 0.
int AnimatorPose::BindingFor(Transform& root, const AnimationClipRef& clip) {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].clip == clip) return static_cast<int>(i);
    }
    Binding b;
    b.clip = clip;
    const std::vector<AnimationCurve>& curves = clip->curves;
    b.channels.reserve(curves.size());
    std::vector<uint16_t> trackOf;
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimationCurve& c = curves[i];
        b.channels.push_back(ChannelFor(PartFor(root, c.path), c.property));
        auto track = std::find_if(b.tracks.begin(), b.tracks.end(),
                                  [&](const KeyTrack& k) { return curves[k.curve].times == c.times; });
        if (track == b.tracks.end()) {
            KeyTrack k;
            k.curve = static_cast<uint16_t>(i);
            track = b.tracks.insert(b.tracks.end(), k);
        }
        ++track->count;
        trackOf.push_back(static_cast<uint16_t>(track - b.tracks.begin()));
    }
    b.curves.reserve(curves.size());
    // Lays the curves out track by track (A, C, B in the example above). SampleClip walks this
    // list with one pointer and relies on that order.
    for (size_t k = 0; k < b.tracks.size(); ++k) {
        for (size_t i = 0; i < curves.size(); ++i) {
            if (trackOf[i] != k) continue;
            BoundCurve bound;
            bound.keys = curves[i].SegmentData();
            bound.channel = b.channels[i];
            bound.curve = static_cast<uint16_t>(i);
            bound.form = curves[i].Form();
            bound.stride = static_cast<uint8_t>(curves[i].SegmentStride());
            b.curves.push_back(bound);
        }
    }
    PlanWrites(b.channels, b.plan);
    ReportMissing(root, b);
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size() - 1);
}

// Points toBinding_ and fromBinding_ at the given clips, with -1 for no clip, and returns at once
// when both already match.
void AnimatorPose::BindClips(Transform& root, const AnimationClipRef& to, const AnimationClipRef& from) {
    auto current = [&](int index, const AnimationClipRef& clip) {
        return clip ? index >= 0 && bindings_[static_cast<size_t>(index)].clip == clip : index < 0;
    };
    if (current(toBinding_, to) && current(fromBinding_, from)) return;
    // Worked out before the erase below, which shifts bindings and leaves the old indices
    // meaningless until both are looked up again.
    const bool toChanged = !current(toBinding_, to);
    if (bindings_.size() >= kMaxBindings) {
        std::erase_if(bindings_, [&](const Binding& b) { return b.clip != to && b.clip != from; });
    }
    toBinding_ = to ? BindingFor(root, to) : -1;
    fromBinding_ = from ? BindingFor(root, from) : -1;
    // An override swapped the clip entered while the fade runs: its parts fade in from where they are.
    if (fading_ && toChanged) AddToFade(toBinding_);
}

// Adds the binding's channels to the running fade, with the value the part has now as the start.
// The inFade flag keeps a channel used by both clips from being listed twice, and fadeChannels_
// and fadeStarts_ stay parallel.
void AnimatorPose::AddToFade(int binding) {
    if (binding < 0) return;
    for (uint16_t ch : bindings_[static_cast<size_t>(binding)].channels) {
        Channel& c = channels_[ch];
        if (c.inFade) continue;
        c.inFade = true;
        fadeChannels_.push_back(ch);
        fadeStarts_.push_back(Read(c));
        fadePlanStale_ = true;
    }
}

// Starts a fade, or takes over from one still running. In the second case the old fade's channels
// stay listed, so parts that neither new clip animates are still carried along.
void AnimatorPose::BeginFade(Transform& root, const AnimationClipRef& from, const AnimationClipRef& to) {
    FindParts(root);
    if (!fading_) {
        for (uint16_t ch : fadeChannels_) channels_[ch].inFade = false;
        fadeChannels_.clear();
        fadeStarts_.clear();
        fadePlanStale_ = true;
    }
    // With the flag off, BindClips only binds. The channels of both clips are added below.
    fading_ = false;
    BindClips(root, to, from);
    fading_ = true;
    AddToFade(fromBinding_);
    AddToFade(toBinding_);
    // Channels kept from an interrupted fade still hold their old start. One that went from 0
    // towards 10 and has reached 4 must now start at 4, or it would jump back.
    for (size_t i = 0; i < fadeChannels_.size(); ++i) fadeStarts_[i] = Read(channels_[fadeChannels_[i]]);
}

// Leaves the bindings cached. fromBinding_ becomes -1 to match the null `from` Apply passes
// outside a fade, so BindClips can return early.
void AnimatorPose::EndFade() {
    fading_ = false;
    for (uint16_t ch : fadeChannels_) channels_[ch].inFade = false;
    fadeChannels_.clear();
    fadeStarts_.clear();
    fadePlanStale_ = true;
    fromBinding_ = -1;
}

// Packs a property into a Vec4 so one array can carry them all. A missing part reads as zero,
// which never reaches an object because Write skips operations without a transform.
Vec4 AnimatorPose::Read(const Channel& c) const {
    const Transform* t = parts_[c.part].transform;
    if (!t) return Vec4(0);
    switch (c.property) {
        case CurveProperty::Position:
            return Vec4(t->localPosition(), 0);
        case CurveProperty::Rotation:
            return Vec4FromQuat(t->localRotation());
        case CurveProperty::Scale:
            return Vec4(t->localScale(), 0);
        case CurveProperty::Active:
            return Vec4(t->gameObject().activeSelf() ? 1.0f : 0.0f, 0, 0, 0);
    }
    return Vec4(0);
}

// Merges position and rotation of one part into a single write. Position 3, rotation 4 and scale 5
// of a part become two operations: 3 together with 4, and 5 alone.
void AnimatorPose::PlanWrites(const std::vector<uint16_t>& channels, std::vector<WriteOp>& plan) {
    plan.clear();
    // Marked in a pass of its own because a rotation may come before its position in the list.
    for (uint16_t ch : channels) channels_[ch].listed = true;
    auto listed = [&](uint16_t ch) { return ch != kNoChannel && channels_[ch].listed; };
    for (uint16_t ch : channels) {
        const Channel& c = channels_[ch];
        const Part& part = parts_[c.part];
        if (c.property == CurveProperty::Rotation && listed(part.positionChannel)) continue;
        WriteOp op;
        op.transform = part.transform;
        op.channel = ch;
        op.property = c.property;
        if (c.property == CurveProperty::Position && listed(part.rotationChannel))
            op.rotation = part.rotationChannel;
        plan.push_back(op);
    }
    // The marks live in the shared channels, so they must be cleared before another list is
    // planned.
    for (uint16_t ch : channels) channels_[ch].listed = false;
}

// Value arrays are indexed by channel, not by place in the plan. Without blending, `from` is not
// read and may be null.
template <bool kBlend>
void AnimatorPose::Write(const std::vector<WriteOp>& plan, const Vec4* to, const Vec4* from, float weight) {
    auto value = [&](uint16_t ch, CurveProperty property) {
        if constexpr (kBlend) {
            return Blend(property, from[ch], to[ch], weight);
        } else {
            return to[ch];
        }
    };
    for (const WriteOp& op : plan) {
        Transform* t = op.transform;
        if (!t) continue;
        const Vec4 v = value(op.channel, op.property);
        if (op.rotation != kNoChannel) {
            t->SetLocalPositionAndRotation(Vec3(v),
                                           QuatFromVec4(value(op.rotation, CurveProperty::Rotation)));
            continue;
        }
        switch (op.property) {
            case CurveProperty::Position:
                t->SetLocalPosition(Vec3(v));
                break;
            case CurveProperty::Rotation:
                t->SetLocalRotation(QuatFromVec4(v));
                break;
            case CurveProperty::Scale:
                t->SetLocalScale(Vec3(v));
                break;
            case CurveProperty::Active:
                channels_[op.channel].active = v.x >= 0.5f;
                // Only noted here; WriteActiveFlags does the switching once the loop over the plan
                // is done.
                activeWrites_.push_back(op.channel);
                break;
        }
    }
}

void AnimatorPose::WriteActiveFlags() {
    // Switching a part runs its enable hooks; the lists are read afresh after each one.
    for (size_t i = 0; i < activeWrites_.size(); ++i) {
        const Channel& c = channels_[activeWrites_[i]];
        // Goes through the object reference rather than the cached transform, since a hook run by
        // an earlier switch may have freed this part.
        GameObject* o = parts_[c.part].object.get();
        if (o && o->activeSelf() != c.active) o->SetActive(c.active);
    }
    activeWrites_.clear();
}

// Samples a clip into the slots of its channels. With kFrom the value goes to both sides, so a
// channel the entered clip does not animate keeps following the clip left.
template <bool kFrom>
void AnimatorPose::SampleClip(int binding, const AnimationClip& clip, double time, Vec4* to, Vec4* from) {
    if (binding < 0) return;
    Binding& b = bindings_[static_cast<size_t>(binding)];
    const float t = LocalTime(clip, time);
    const BoundCurve* bound = b.curves.data();
    for (KeyTrack& k : b.tracks) {
        const BoundCurve* end = bound + k.count;
        // The cursor stays in the binding between calls, so a time still inside the last segment
        // needs no search. When Locate finds no segment, the curves give their held values
        // instead.
        if (k.cursor.Holds(t) || clip.curves[k.curve].Locate(t, k.cursor)) {
            const float u = k.cursor.Fraction(t);
            const size_t segment = k.cursor.segment;
            for (; bound != end; ++bound) {
                const Vec4 v = SegmentValue(bound->form, bound->keys + segment * bound->stride, u);
                to[bound->channel] = v;
                if constexpr (kFrom) from[bound->channel] = v;
            }
        } else {
            for (; bound != end; ++bound) {
                const Vec4 v = clip.curves[bound->curve].Held(t);
                to[bound->channel] = v;
                if constexpr (kFrom) from[bound->channel] = v;
            }
        }
    }
}

// Poses the object for one update: refresh parts, bind clips, sample, write, then switch parts on
// or off. Without curves to play and without fading channels it returns early and leaves the pose
// alone.
void AnimatorPose::Apply(Transform& root, const AnimationClipRef& to, double toTime,
                         const AnimationClipRef& from, double fromTime, float weight) {
    const bool toCurves = to && !to->curves.empty();
    if (!toCurves && (!fading_ || fadeChannels_.empty())) return;
    FindParts(root);
    BindClips(root, to, fading_ ? from : nullptr);
    // No game code runs between sampling and writing, so one array serves every pose in turn and stays
    // in the nearest cache through a crowd's frame.
    thread_local std::vector<Vec4> scratch;
    // Counted after BindClips, which may add channels.
    const size_t n = channels_.size();
    if (scratch.size() < 2 * n) scratch.resize(2 * n);
    Vec4* toValues = scratch.data();
    Vec4* fromValues = toValues + n;
    if (!fading_) {
        SampleClip<false>(toBinding_, *to, toTime, toValues, nullptr);
        Write<false>(bindings_[static_cast<size_t>(toBinding_)].plan, toValues, nullptr, 0);
    } else {
        // Parts the clip left does not animate start from where they were; parts the clip entered does
        // not animate follow the clip left.
        for (size_t i = 0; i < fadeChannels_.size(); ++i) {
            const uint16_t ch = fadeChannels_[i];
            // Fills both sides first, as the array still holds values of earlier poses. With start
            // 1, a clip left at 4, a clip entered at 10 and weight 0.25, a position becomes 5.5 if
            // both animate it, 3.25 if only the entered one does, and 4 if only the one left does.
            fromValues[ch] = toValues[ch] = fadeStarts_[i];
        }
        if (from) SampleClip<true>(fromBinding_, *from, fromTime, toValues, fromValues);
        // Must follow the clip left, whose sampling also writes toValues and would otherwise
        // overwrite the clip entered.
        if (to) SampleClip<false>(toBinding_, *to, toTime, toValues, nullptr);
        if (fadePlanStale_) PlanWrites(fadeChannels_, fadePlan_);
        fadePlanStale_ = false;
        Write<true>(fadePlan_, toValues, fromValues, weight);
    }
    // Comes last because enable hooks may run game code, and by now the shared array is no longer
    // needed.
    WriteActiveFlags();
}

}  // namespace engine
