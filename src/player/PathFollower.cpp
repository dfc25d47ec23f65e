// The path follower: scene data, its first-enable subscription and the per-frame step.
#include "player/PathFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(PathFollower) {
    GOBBLE_FIELD(path);
    GOBBLE_FIELD(endRule);
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(ThisSpeed);
    GOBBLE_FIELD(distanceTravelled);
}

void PathFollower::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    // Only the path held at the first enable is listened to, even if another is assigned later.
    if (engine::SplinePath* p = path.get()) subscription_ = p->OnChanged([this] { OnPathChanged(); });
}

void PathFollower::Update() {
    engine::SplinePath* p = path.get();
    if (!p) return;
    distanceTravelled += speed * world().time().deltaTime;
    transform().SetPosition(p->PointAtDistance(distanceTravelled, endRule));
}

void PathFollower::OnPathChanged() {
    if (engine::SplinePath* p = path.get())
        distanceTravelled = p->ClosestDistanceAlongPath(transform().position());
}
