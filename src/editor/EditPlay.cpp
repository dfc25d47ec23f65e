// The editor session's picking and play: choosing a beat or an object, what the mouse points at, where
// the view stands, and a play of the level from the selected beat and back to editing.
#include "editor/EditSession.h"

#include <algorithm>
#include <cmath>

#include "editor/EditSessionShared.h"
#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

namespace editor {

using engine::Vec3;

namespace {

constexpr std::string_view kStartButton = "Canvas/Menu/StartButton";
// A play starts this far before the selected beat, so the runner meets it at speed.
constexpr double kPlayLeadIn = 6.0;
// Where the view stands: metres behind the beat it looks at and above the track, and what it looks at with
// nothing selected.
constexpr float kViewBack = 16.0f;
constexpr float kViewHeight = 10.0f;
constexpr float kStartView = 12.0f;
// How far beyond the track's edge the mouse still points at a place (which a save then refuses).
constexpr float kBesideTrack = 1.0f;

}  // namespace

void EditSession::SelectBeat(std::optional<uint64_t> id) {
    selected_ = id && list_.Find(*id) ? id : std::nullopt;
    piece_ = {};
    PlaceCamera();
}

std::optional<std::string> EditSession::Select(std::string_view path) {
    if (const Beat* b = list_.FindByGroup(path)) {
        SelectBeat(b->id);
        return std::nullopt;
    }
    // A path in the live scene, or from the layout down ("Level1/Content/z40 wall").
    engine::GameObject* o = world_.FindByPath(path);
    if (!o && layout_ && path.starts_with(layoutName_ + "/")) {
        o = layout_.get();
        std::string_view rest = path.substr(layoutName_.size() + 1);
        while (o && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            engine::GameObject* next = nullptr;
            for (engine::Transform* c : o->transform().children()) {
                if (c->gameObject().name == name) next = &c->gameObject();
            }
            o = next;
        }
    }
    engine::GameObject* piece = nullptr;
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& [id, g] : groups_) {
            if (g.object.get() == o && list_.Find(id)) {
                SelectBeat(id);
                SelectPiece(piece);
                return std::nullopt;
            }
        }
        piece = o;
    }
    return "select " + std::string(path) + ": no beat of " + layoutName_ + " has that object or group";
}

std::optional<uint64_t> EditSession::Pick(Vec3 origin, Vec3 direction) const {
    const Vec3 dir = glm::normalize(direction);
    auto owner = [&](engine::GameObject* o) -> std::optional<uint64_t> {
        for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
            for (const auto& [id, g] : groups_) {
                if (g.object.get() == o && list_.Find(id)) return id;
            }
        }
        return std::nullopt;
    };
    if (auto hit = engine::PhysicsSystem::Of(world_).Raycast(origin, dir, 1000.0f)) {
        if (auto id = owner(hit->gameObject)) return id;
    }
    // Objects without a collider, or triggers: the nearest piece whose bounding sphere the ray crosses.
    std::optional<uint64_t> best;
    float bestT = 1e9f;
    for (const auto& [id, g] : groups_) {
        engine::GameObject* group = g.object.get();
        if (!group || !group->activeInHierarchy() || !list_.Find(id)) continue;
        for (engine::Transform* piece : group->transform().children()) {
            const Vec3 s = piece->lossyScale();
            const float radius = 0.6f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z), 1.0f});
            const Vec3 c = piece->position() - origin;
            const float t = glm::dot(c, dir);
            if (t < 0) continue;
            if (glm::length(c - dir * t) <= radius && t < bestT) {
                bestT = t;
                best = id;
            }
        }
    }
    return best;
}

std::optional<std::pair<double, double>> EditSession::TrackPointUnder(Vec3 origin, Vec3 direction) const {
    engine::SplinePath* p = path();
    if (!p || std::abs(direction.y) < 1e-5f) return std::nullopt;
    const float t = -origin.y / direction.y;
    if (t <= 0) return std::nullopt;
    const Vec3 at = origin + direction * t;
    const float d = p->ClosestDistanceAlongPath(at);
    Vec3 off = at - p->PointAtDistance(d, engine::EndOfPath::Stop);
    off.y = 0;
    const float side = glm::dot(off, RightOf(p->DirectionAtDistance(d, engine::EndOfPath::Stop)));
    if (std::abs(side) > limits_.trackWidth / 2 + kBesideTrack) return std::nullopt;
    return std::make_pair(static_cast<double>(d), static_cast<double>(side));
}

void EditSession::PlaceCamera() {
    engine::GameObject* cam = camera_.get();
    engine::SplinePath* p = path();
    if (!cam || !p) return;
    double z = 0, lane = 0;
    if (selected_) {
        if (const Beat* b = list_.Find(*selected_)) {
            z = b->z;
            lane = b->lane();
        }
    }
    // Behind and above the beat, looking down the track at it; with nothing selected, at the start.
    const float d = static_cast<float>(selected_ ? z : kStartView);
    const Vec3 dir = p->DirectionAtDistance(d, engine::EndOfPath::Stop);
    const Vec3 target = p->PointAtDistance(d, engine::EndOfPath::Stop) + RightOf(dir) * static_cast<float>(lane);
    const Vec3 eye = target - dir * kViewBack + Vec3(0, kViewHeight, 0);
    cam->transform().SetPosition(eye);
    cam->transform().SetRotation(glm::quatLookAtLH(glm::normalize(target - eye), Vec3(0, 1, 0)));
}

std::optional<std::string> EditSession::Play() {
    if (!open()) return "play: no layout is open";
    if (playing_) return "play: already playing";
    PlayerController* player = PlayerController::instance(world_).get();
    if (!player) return "play: the scene has no runner";
    const double from = selected_ ? list_.Find(*selected_)->z : 0;
    // The runner as the level would have it there: the fruit of the last changer before the beat, grown by
    // the fruit of that kind met since.
    std::string kind = player->Name;
    int eaten = 0;
    for (const Beat* b : list_.beats()) {
        if (b->z >= from) continue;
        if (b->kind == "changer") {
            kind = b->arg;
            eaten = 0;
        } else if (b->kind == "fruit" && b->arg == kind) {
            eaten += std::max(1, static_cast<int>(b->Number("count", 1)));
        }
    }
    engine::SetActiveIfLive(camera_, false);
    engine::Input::Of(world_).PushButtonPress(std::string(kStartButton));
    playing_ = true;
    playFrom_ = from;
    playKind_ = kind;
    playEaten_ = eaten;
    placed_ = false;
    status_ = "playing from z " + FormatNumber(from) + " (Escape: back to editing)";
    return std::nullopt;
}

void EditSession::Stop() {
    if (!playing_) return;
    playing_ = false;
    // The save goes back to the level being edited, and the scene comes back fresh for the edits.
    world_.prefs().SetInt(SaveKeys::kLevel, level_);
    world_.time().timeScale = 1;
    if (ReloadScene()) status_ = "back to editing";
}

bool EditSession::ReloadScene() {
    if (auto error = world_.LoadSceneNow("game")) {
        engine::Log::Error("Editor: the game scene does not load again: " + *error);
        return false;
    }
    if (auto error = Open()) engine::Log::Error("Editor: " + *error);
    return true;
}

void EditSession::Update() {
    PollContent();
    for (const std::string& command : engine::Input::Of(world_).editCommands()) {
        if (auto error = Run(command)) {
            engine::Log::Warning("Editor: edit " + command + ": " + *error);
            ++failures_;
        }
    }
    if (!playing_ || placed_) return;
    PlayerController* player = PlayerController::instance(world_).get();
    if (!player || !player->gamestarted) return;
    // The run has started: put the runner where the play starts, as the level would have it there.
    placed_ = true;
    if (PathFollower* follower = player->pathFollower.get())
        follower->distanceTravelled = static_cast<float>(std::max(0.0, playFrom_ - kPlayLeadIn));
    player->Name = playKind_;
    const float grown = std::min(player->maxGrow, player->scale() + player->Grow * static_cast<float>(playEaten_));
    player->transform().SetLocalScale(Vec3(grown));
}

}  // namespace editor
