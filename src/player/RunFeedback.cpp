/*
 * Turns changes in the runner's counts and size into brief visual effects. The popups compare the
 * fruit and coin counts with the last ones seen, keep a total and a clock for each, and place the
 * labels at the runner's head as the camera projects it. The squash watches its own object's scale
 * and multiplies a timed factor onto a separate model. Both carry their state from one LateUpdate
 * to the next.
 */
#include "player/RunFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(PickupPopups) {
    GOBBLE_FIELD(player);
    GOBBLE_FIELD(fruitLabel);
    GOBBLE_FIELD(coinLabel);
    GOBBLE_FIELD(showSeconds);
    GOBBLE_FIELD(height);
    GOBBLE_FIELD(rise);
    GOBBLE_FIELD(aside);
}

GOBBLE_REGISTER(GrowthSquash) {
    GOBBLE_FIELD(model);
    GOBBLE_FIELD(squashSeconds);
    GOBBLE_FIELD(squash);
    GOBBLE_FIELD(shiverSeconds);
    GOBBLE_FIELD(shiver);
    GOBBLE_FIELD(shiverRate);
}

namespace {
constexpr float kPi = 3.14159265359f;
}  // namespace

namespace runfeedback {

void ShakeCamera(engine::World& world, float force) {
    PlayerController* runner = PlayerController::instance(world).get();
    if (!runner) return;
    if (auto* source = runner->gameObject().GetComponent<engine::ImpulseSource>())
        source->GenerateImpulseWithForce(force);
}

std::optional<engine::Vec2> ViewportPoint(engine::World& world, engine::Vec3 point) {
    const engine::CameraBrain& brain = engine::CameraBrain::Of(world);
    const engine::CameraPose& pose = brain.pose();
    // Brings the offset into the camera's own axes, with z ahead; the depth check below also keeps
    // the divisions away from zero.
    const engine::Vec3 local = glm::inverse(pose.rotation) * (point - pose.position);
    if (local.z <= 0.01f) return std::nullopt;
    // Pi / 360 turns the full angle in degrees into half of it in radians. At 60 degrees tanHalf
    // is about 0.577, so a point 10 ahead and 5.77 up lands at y = 1, the top edge.
    const float tanHalf = std::tan(pose.fieldOfView * kPi / 360.0f);
    const float aspect = brain.aspect > 0 ? brain.aspect : 1.0f;
    return engine::Vec2{0.5f + 0.5f * local.x / (local.z * tanHalf * aspect),
                        0.5f + 0.5f * local.y / (local.z * tanHalf)};
}

}  // namespace runfeedback

namespace {

void ShowLabel(engine::Text* label, bool show) {
    if (label && label->gameObject().activeSelf() != show) label->gameObject().SetActive(show);
}

}  // namespace

void PickupPopups::Start() {
    ShowLabel(fruitLabel.get(), false);
    ShowLabel(coinLabel.get(), false);
}

void PickupPopups::LateUpdate() {
    const PlayerController* runner = player.get();
    if (!runner) return;
    if (!counted_) {
        // Whatever the counts were when the run's screen came up is not a pickup.
        fruit_.last = runner->GrowScore;
        coin_.last = runner->CoinScore;
        counted_ = true;
    }
    const float dt = world().time().deltaTime;
    const engine::Transform& body = runner->transform();
    // The offset grows with the runner: a height of 2.6 at scale 2 starts the count 5.2 above its
    // origin.
    const engine::Vec3 head = body.position() + engine::Vec3(0, height * body.localScale().y, 0);
    const std::optional<engine::Vec2> at = runfeedback::ViewportPoint(world(), head);
    Step(fruit_, fruitLabel.get(), runner->GrowScore, at, -aside, dt);
    Step(coin_, coinLabel.get(), runner->CoinScore, at, aside, dt);
}

// Counts and ages before looking at the label, so the shown total holds even without one. A count
// going from 3 to 5 shows +2; a sixth within showSeconds makes it +3 and restarts the clock.
void PickupPopups::Step(Popup& p, engine::Text* label, int32_t count, std::optional<engine::Vec2> at, float side,
                        float dt) {
    if (count < p.last) {
        // A new run counts from 0 again.
        p.last = count;
        p.shown = 0;
    }
    if (count > p.last) {
        // Within the time a count is up, a pickup adds to it; later ones start afresh.
        p.shown += count - p.last;
        p.last = count;
        p.age = 0;
    } else if (p.shown > 0) {
        p.age += dt;
        if (p.age >= showSeconds) p.shown = 0;
    }
    if (!label) return;
    // A point behind the camera only hides the label: the clock runs on, and the count returns if
    // time is left.
    if (p.shown <= 0 || !at) {
        ShowLabel(label, false);
        return;
    }
    const float t = std::clamp(p.age / std::max(showSeconds, 1e-3f), 0.0f, 1.0f);
    // Appended rather than "+" + to_string(...): GCC 12 misreads that form in Release (-Wstringop-overflow).
    std::string text = "+";
    text += std::to_string(p.shown);
    if (label->text != text) label->text = text;
    // Fades over the last third of its time.
    label->color.a = std::clamp(3 * (1 - t), 0.0f, 1.0f);
    if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = *at;
        rect->anchoredPosition = {side, rise * t};
        // A pop as it appears: a little larger for its first tenth of a second.
        const float pop = 1 + 0.3f * std::max(0.0f, 1 - p.age / 0.1f);
        label->transform().SetLocalScale({pop, pop, 1});
    }
    ShowLabel(label, true);
}

void GrowthSquash::Start() {
    lastScale_ = transform().localScale().x;
    seen_ = true;
}

// Each half of the grow play is one sine arch, 0 at both ends, so the halves join without a jump.
// With squash 0.2 and squashSeconds 0.1, t = 0.05 gives (1.2, 0.8, 1.2) and t = 0.15 gives (0.9,
// 1.1, 0.9).
engine::Vec3 GrowthSquash::FactorAt(float t) const {
    if (play_ == Play::Grow) {
        // Squashed down and out as the bite goes in, then a smaller stretch up as it springs back.
        if (t < squashSeconds) {
            const float s = squash * std::sin(kPi * t / squashSeconds);
            return {1 + s, 1 - s, 1 + s};
        }
        t -= squashSeconds;
        if (t < squashSeconds) {
            const float s = 0.5f * squash * std::sin(kPi * t / squashSeconds);
            return {1 - s, 1 + s, 1 - s};
        }
        return {1, 1, 1};
    }
    if (play_ == Play::Shrink && t < shiverSeconds) {
        // The swing dies away evenly to 0 at shiverSeconds; 20 wobbles a second over 0.25 seconds
        // make five.
        const float w = shiver * (1 - t / shiverSeconds) * std::sin(2 * kPi * shiverRate * t);
        return {1 + w, 1 - 0.5f * w, 1 + w};
    }
    return {1, 1, 1};
}

void GrowthSquash::LateUpdate() {
    const float scale = transform().localScale().x;
    // If Start has not run yet, the present scale becomes the baseline, so the step up from 0 does
    // not count as growth.
    if (!seen_) {
        lastScale_ = scale;
        seen_ = true;
    }
    // The clock restarts at each change and advances only in frames where the scale holds.
    if (scale != lastScale_) {
        play_ = scale > lastScale_ ? Play::Grow : Play::Shrink;
        age_ = 0;
        lastScale_ = scale;
    } else if (play_ != Play::None) {
        age_ += world().time().deltaTime;
    }
    const float length = play_ == Play::Grow ? 2 * squashSeconds : play_ == Play::Shrink ? shiverSeconds : 0;
    if (play_ != Play::None && age_ >= length) play_ = Play::None;
    const bool still = play_ == Play::None;
    const engine::Vec3 f = still ? engine::Vec3(1, 1, 1) : FactorAt(age_);
    engine::GameObject* m = model.get();
    if (!m) {
        factor_ = f;
        return;
    }
    engine::Transform& t = m->transform();
    const engine::Vec3 now = t.localScale();
    // The model's own scale: what this component wrote last frame without its factor, unless an animator
    // has since keyed a scale of its own.
    const engine::Vec3 base = wrote_ && now == written_ ? now / factor_ : now;
    factor_ = f;
    if (still) {
        // Puts the model's own scale back once the play ends, but leaves a scale that something
        // else has set since.
        if (wrote_ && now == written_) t.SetLocalScale(base);
        wrote_ = false;
        return;
    }
    written_ = base * f;
    t.SetLocalScale(written_);
    wrote_ = true;
}
