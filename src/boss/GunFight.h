// The gun fight's pieces that only a gun level uses: the fire button on the fight screen, shown while the
// runner holds its gun against a standing boss, and the boss's solid shot box, which the runner's shots
// hit from where the fight stops it. The box lives on the boss-fight object itself (the shots look for the
// boss bar on the object they hit) and is switched off before the boss's flight. The gun view looks past
// the runner's right shoulder, so in a gun level the standing boss keeps to the runner's right.
#pragma once

#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "player/RunFight.h"

namespace engine {
class BoxCollider;
}

class GunFight : public FightShots {
public:
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::BoxCollider> shotBox;
    // The tap fight's prompt, which a gun fight does not want.
    engine::Ref<engine::GameObject> tapText;
    // How far to the runner's right the boss stands in a gun level (the boss-fight object's x axis).
    float bossAside = 0;

    // What a shot looks like: a flash at the gun's muzzle as it fires, a tracer flying to the boss in the
    // time the shot takes to land, and a spark on the boss when it lands there.
    engine::Ref<engine::GameObject> muzzle;
    engine::Prefab muzzleFlash;
    engine::Prefab tracer;
    engine::Prefab hitSpark;
    // Seconds from the shot to its landing (the runner's shot lands this long after it fires).
    float flightSeconds = 0.1f;
    // How far in front of the boss's hips, towards the gun, a shot meets its body, at a boss scale of 1.
    float hitDepth = 0.15f;

    void Start() override;
    void Update() override;

    // The runner fired: the flash, and a tracer on its way to where the shot will land.
    void ShotFired() override;
    // The shot landed; `onBoss` when it hit the boss's bar.
    void ShotLanded(bool onBoss) override;
    // Where the shots meet the boss: the front of the standing boss's hips as seen from `from`, else a
    // little above this object.
    engine::Vec3 AimPoint(engine::Vec3 from) const;

private:
    void Apply();
    void StandBeside(const engine::Transform& runner);
};

// A tracer: flies in a straight line from where it was made to `to` in `seconds`, facing its way, and is
// gone when it gets there.
class ShotTracer : public engine::Component {
public:
    engine::Vec3 from{0, 0, 0};
    engine::Vec3 to{0, 0, 0};
    float seconds = 0.1f;

    void Launch(engine::Vec3 start, engine::Vec3 end, float flight);
    void Update() override;

private:
    float age_ = 0;
};
