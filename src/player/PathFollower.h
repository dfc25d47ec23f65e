// The path follower that carries the player forward: every frame it advances `distanceTravelled` by
// `speed` and places its own object at that distance along its path. It never turns the object; steering
// and the glide move the player's own object, which sits below the follower's.
#pragma once

#include "platform/core/Component.h"
#include "platform/path/SplinePath.h"

class PathFollower : public engine::Component {
public:
    engine::Ref<engine::SplinePath> path;
    engine::EndOfPath endRule = engine::EndOfPath::Loop;
    // Units per second; the play screen sets it to ThisSpeed (the cruising speed), stops set it to 0.
    float speed = 5;
    float ThisSpeed = 0;
    float distanceTravelled = 0;

    void OnEnable() override;
    void Update() override;

    // The path changed: carry on from the point of the path closest to where the follower stands.
    void OnPathChanged();

private:
    bool firstEnabled_ = false;
    engine::PathSubscription subscription_;
};
