/*
 * Each frame it places the coins in flight, hides and forgets those past their lifetime, and then
 * launches at most one new coin. A coin's position is worked out afresh from its launch point and
 * age, so frame length adds no drift. The pool hands out inactive coins, so hiding one is what
 * returns it.
 */
#include "props/CoinFountain.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Reflection.h"
#include "props/Pool.h"

GOBBLE_REGISTER(CoinFountain) {
    GOBBLE_FIELD(interval);
    GOBBLE_FIELD(lifetime);
    GOBBLE_FIELD(launchSpeed);
    GOBBLE_FIELD(spread);
    GOBBLE_FIELD(spoutHeight);
}

namespace {
constexpr float kGravity = 9.81f;
// Successive coins leave the spout this many degrees apart, so the jets never line up.
constexpr float kGoldenAngle = 137.5f;
}  // namespace

void CoinFountain::Update() {
    const float dt = world().time().deltaTime;
    for (Flight& f : flights_) {
        f.age += dt;
        if (engine::GameObject* coin = f.coin.get()) {
            engine::Vec3 p = f.from + f.velocity * f.age;
            p.y -= 0.5f * kGravity * f.age * f.age;
            coin->transform().SetPosition(p);
            if (f.age >= lifetime) coin->SetActive(false);
        }
    }
    // Must run before the launch: a coin just hidden can be handed out again this frame, and an
    // old flight still listed would move it too.
    std::erase_if(flights_, [&](const Flight& f) { return !f.coin || f.age >= lifetime; });

    sinceLaunch_ += dt;
    if (interval > 0 && sinceLaunch_ >= interval) {
        // Time over the interval is dropped: at 0.25 s a frame, an interval of 0.4 launches every
        // 0.5 s.
        sinceLaunch_ = 0;
        Launch();
    }
}

void CoinFountain::Launch() {
    if (!pool_) pool_ = engine::Ref(gameObject().GetComponentInChildren<Pool>());
    Pool* pool = pool_.get();
    if (!pool) return;
    engine::GameObject* coin = pool->GetpooledObject();
    if (!coin) return;
    // The third coin, with launches_ at 2, leaves at 275 degrees.
    const float a = glm::radians(kGoldenAngle * static_cast<float>(launches_++));
    Flight f;
    f.coin = engine::Ref(coin);
    f.from = transform().position() + engine::Vec3(0, spoutHeight, 0);
    f.velocity = {std::cos(a) * spread, launchSpeed, std::sin(a) * spread};
    coin->transform().SetPosition(f.from);
    coin->SetActive(true);
    flights_.push_back(f);
}
