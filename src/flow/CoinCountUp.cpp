/*
 * Animates a rise in the saved coins between two scene loads. Start compares the balance with the
 * one the world remembers, and Update then moves the flyers and the label until both the count and
 * the last flight are over.
 */
#include "flow/CoinCountUp.h"

#include <algorithm>
#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(CoinCountUp) {
    GOBBLE_FIELD(label);
    GOBBLE_FIELD(flyers);
    GOBBLE_FIELD(flyFrom);
    GOBBLE_FIELD(flyTo);
    GOBBLE_FIELD(seconds);
    GOBBLE_FIELD(flight);
}

namespace {

float EaseIn(float t) {
    return t * t;
}

}  // namespace

void CoinCountUp::Start() {
    engine::World& w = world();
    Shared& seen = w.Statics<Shared>();
    const int32_t coins = w.prefs().GetInt(SaveKeys::kCoins);
    // The first scene has no earlier balance to compare with, and a drop isn't animated.
    counting_ = seen.known && coins > seen.coins;
    from_ = seen.coins;
    to_ = coins;
    elapsed_ = 0;
    seen.known = true;
    seen.coins = coins;
    for (const auto& f : flyers)
        if (engine::GameObject* o = f.get()) o->SetActive(false);
    if (counting_) Update();
}

void CoinCountUp::Update() {
    engine::World& w = world();
    const int32_t coins = w.prefs().GetInt(SaveKeys::kCoins);
    // Also kept up to date when nothing is counting, so a change made during this scene isn't
    // animated at the next load.
    w.Statics<Shared>().coins = coins;
    if (!counting_) return;
    elapsed_ += w.time().deltaTime;
    // Spreads the starts so the last flight ends with the count: 5 flyers, 1 second and flights of
    // 0.45 start 0.1375 apart, the last at 0.55.
    const float stagger = flyers.size() > 1 ? std::max(0.0f, seconds - flight) / static_cast<float>(flyers.size() - 1)
                                            : 0.0f;
    bool flying = false;
    for (size_t k = 0; k < flyers.size(); ++k) {
        engine::GameObject* o = flyers[k].get();
        if (!o) continue;
        const float t = (elapsed_ - stagger * static_cast<float>(k)) / flight;
        const bool show = t >= 0 && t < 1;
        // A flyer yet to start has a negative `t` and still counts as flying.
        flying = flying || t < 1;
        if (o->activeSelf() != show) o->SetActive(show);
        if (auto* r = o->GetComponent<engine::RectTransform>(); r && show) {
            r->anchoredPosition = flyFrom + (flyTo - flyFrom) * EaseIn(t);
        }
    }
    const float share = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
    const bool done = share >= 1 && !flying;
    if (engine::Text* t = label.get()) {
        // The last write takes the saved balance itself, so rounding or a change during the count
        // can't leave a wrong number.
        const int64_t shown = done ? coins : from_ + static_cast<int64_t>((static_cast<int64_t>(to_) - from_) * share);
        t->text = std::to_string(shown);
    }
    if (done) counting_ = false;
}
