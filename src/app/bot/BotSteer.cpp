// Where the bot's finger goes while the runner runs: every few frames it looks along the track for the
// best line (fruit while small, walls and swordsmen once big enough, a berth round hazards), then moves
// the finger towards it a bounded step a frame, learning how far a pixel moves the runner.
#include <algorithm>
#include <cmath>

#include "app/bot/Bot.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UISystem.h"
#include "player/PathFollower.h"

namespace bot {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// How far ahead the bot looks, in path units, and how fast what is far counts less.
constexpr float kLookAhead = 28;
constexpr float kFalloff = 6;
constexpr float kHazardFalloff = 2.5f;
// Walls give way and swordsmen fall to a character from this size on.
constexpr float kBigEnough = 1.1f;
// Past this size more fruit only weighs the runner down.
constexpr float kFullGrown = 2.0f;
// Room kept between the runner and a hazard, in path units: bodies sway and the finger lags.
constexpr float kBerth = 0.4f;
// The largest finger step per frame, in pixels, and how near the screen's sides the finger may go.
constexpr float kMaxStep = 80;
constexpr float kEdge = 24;

// Half the extent an object covers along one of its own axes (0 across the path, 2 along it): its
// collider's, else its own scale's.
float HalfExtent(const GameObject& o, int axis) {
    const float scale = std::abs(o.transform().lossyScale()[axis]);
    if (auto* box = o.GetComponent<engine::BoxCollider>())
        return 0.5f * scale * std::abs(box->size.get()[axis]);
    if (auto* ball = o.GetComponent<engine::SphereCollider>()) return scale * ball->radius.get();
    if (auto* capsule = o.GetComponent<engine::CapsuleCollider>()) return scale * capsule->radius.get();
    return 0.5f * scale;
}

float HalfWidth(const GameObject& o) {
    return HalfExtent(o, 0);
}
}  // namespace

void Bot::Steer() {
    engine::Transform& body = player_->transform();
    const float x = body.localPosition().x;
    // What the last finger step did tells how far a pixel moves the runner (and which way).
    if (fingerDown_ && std::abs(lastMove_) >= 2) {
        const float g = (x - lastX_) / lastMove_;
        if (std::abs(g) > 1e-4f && std::abs(g) < 0.1f) gain_ = 0.7f * gain_ + 0.3f * g;
    }
    lastMove_ = 0;
    lastX_ = x;
    if (frame_ % 4 == 0) PickTarget();

    engine::Input& input = engine::Input::Of(world_);
    const Vec2 screen = engine::UISystem::Of(world_).screenSize();
    if (!fingerDown_) {
        finger_ = {screen.x * 0.5f, screen.y * 0.4f};
        input.PushTouchDown(0, finger_);
        fingerDown_ = true;
        return;
    }
    const float error = target_ - x;
    if (std::abs(error) < 0.05f) return;
    const float step = std::clamp(error / gain_, -kMaxStep, kMaxStep);
    const Vec2 next{finger_.x + step, finger_.y};
    // At the screen's side the finger lifts and comes down again in the middle.
    if (next.x < kEdge || next.x > screen.x - kEdge) return Lift();
    input.PushTouchMove(0, next);
    finger_ = next;
    lastMove_ = step;
}

void Bot::PickTarget() {
    engine::Transform* path = player_->transform().parent();
    if (!path) return;
    const Vec3 origin = path->position();
    const Vec3 forward = path->forward();
    const Vec3 right = path->right();
    const Vec3 me = player_->transform().position();
    const float myAhead = glm::dot(me - origin, forward);
    // The track bends while the runner's frame keeps its heading: what lies ahead is placed by the point
    // of the track beside it, not by a straight line from the runner.
    const auto* follower = path->gameObject().GetComponent<PathFollower>();
    const engine::SplinePath* track = follower ? follower->path.get() : nullptr;
    const float travelled = track ? track->WrapDistance(follower->distanceTravelled, follower->endRule) : 0;
    const float myX = player_->transform().localPosition().x;
    const float scale = PlayerScale();
    const bool big = scale >= kBigEnough;
    const float myHalf = HalfWidth(*player_);

    constexpr int kLanes = 41;
    float score[kLanes];
    float lane[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        lane[i] = leftLimit_ + (rightLimit_ - leftLimit_) * static_cast<float>(i) / (kLanes - 1);
        score[i] = -0.4f * std::abs(lane[i] - myX) - 0.2f * std::abs(lane[i] - target_);
    }
    for (Thing& thing : things_) {
        if (!thing.object) {
            // Eaten or broken while near: run through.
            if (thing.lastAhead < 3 && thing.kind == Kind::Changer)
                kind_ = thing.tag.substr(0, thing.tag.size() - 8);
            if (thing.lastAhead < 3 && thing.kind == Kind::Marker && thing.tag == "CamChangeWall")
                sawWallRun_ = true;
            thing.lastAhead = kCounted;
            continue;
        }
        GameObject& o = *thing.object;
        if (!o.activeInHierarchy()) continue;
        // A changer and the hammer are neither sought nor shunned; the wall-run volume only marks the ending.
        const bool wallRun = thing.kind == Kind::Marker && thing.tag == "CamChangeWall";
        if ((thing.kind == Kind::Changer || thing.kind == Kind::Marker) && !wallRun) continue;
        const Vec3 at = o.transform().position();
        const Vec3 rel = at - origin;
        float ahead = glm::dot(rel, forward) - myAhead;
        float lat = glm::dot(rel, right);
        if (track && std::abs(ahead) < 2 * kLookAhead) {
            // The point of the track beside the thing: a few steps along the track's heading.
            // The body may lag its place on the track (thrown back by what it ran into).
            const float mine = travelled + myAhead;
            float along = mine + ahead;
            for (int i = 0; i < 3; ++i) {
                const engine::SplinePath::Sample beside = track->SampleAtDistance(along, follower->endRule);
                along += glm::dot(at - beside.point, beside.direction);
            }
            ahead = along - mine;
            lat = glm::dot(at - track->PointAtDistance(along, follower->endRule), right);
        }
        // The wall-run volume stays put when the runner enters it: reaching it marks the ending.
        if (wallRun) {
            if (ahead < 1) sawWallRun_ = true;
            continue;
        }
        // A thing still beside the runner counts until both have passed each other.
        // (An extent is never negative: one ahead of the runner's own half needs no look at it.)
        if (ahead > kLookAhead || (ahead < -myHalf && ahead < -(HalfExtent(o, 2) + myHalf))) continue;
        float value = 0;
        switch (thing.kind) {
            case Kind::Fruit:
                // A runner grown past what the fight needs keeps off more fruit: each wall it breaks throws
                // the heavier body back along the track, and one thrown too far never reaches the boss.
                value = (thing.tag == kind_ || thing.tag == "Goat") ? (scale < kFullGrown ? 10.0f : -8.0f)
                                                                    : -25.0f;
                break;
            case Kind::Coin:
                value = 6;
                break;
            case Kind::Key:
                value = 8;
                break;
            case Kind::Gate:
                value = 20;
                break;
            case Kind::Hazard:
                value = -100;
                break;
            case Kind::Shield:
                value = 60;
                break;
            case Kind::Wall:
            case Kind::Swordsman:
                value = big ? 3.0f : -100.0f;
                break;
            case Kind::Changer:
            case Kind::Marker:
                break;
        }
        if (value == 0) continue;
        // The finger moves the runner across faster than it runs on: what hurts counts once it is near.
        const float near = std::max(ahead, 0.0f) / (value < 0 ? kHazardFalloff : kFalloff);
        const float weight = 1.0f / (1.0f + (value < 0 ? near * near : near));
        const float reach = HalfWidth(o) + myHalf + (value < 0 ? kBerth : 0.0f);
        // A crusher's jaw slams in from the side until its face reaches the middle of the track: the
        // whole way it sweeps is kept clear, wherever it stands now.
        const float from = lat, to = thing.sweeps ? (lat < 0 ? -HalfWidth(o) : HalfWidth(o)) : lat;
        for (int i = 0; i < kLanes; ++i) {
            const float gap = std::max({std::min(from, to) - lane[i], lane[i] - std::max(from, to), 0.0f});
            if (gap < reach) score[i] += value * weight;
        }
    }
    int best = 0;
    for (int i = 1; i < kLanes; ++i) {
        if (score[i] > score[best]) best = i;
    }
    target_ = lane[best];
}

}  // namespace bot

