/*
 * Logs numbered ticks from a coroutine and a greeting from a delayed call, both set going in
 * Start. On the third tick the coroutine drops a crate, whose own component logs where it stands.
 * With fewer than three ticks, or no crate template, nothing is dropped.
 */
#include "demo/DemoTicker.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

using engine::Log;

GOBBLE_REGISTER(DemoTicker) {
    GOBBLE_FIELD(interval);
    GOBBLE_FIELD(ticks);
    GOBBLE_FIELD(message);
    GOBBLE_FIELD(crate);
    GOBBLE_OP(SayHello);
}

GOBBLE_REGISTER(DemoCrate) {}

void DemoTicker::Start() {
    StartSequence(Tick());
    // The method is named by a string, so a rename has to change this text as well; the compiler
    // won't notice a mismatch.
    Invoke("SayHello", interval * 0.5f);
}

void DemoTicker::SayHello() {
    Log::Info("你好, " + gameObject().name);
}

engine::Sequence DemoTicker::Tick() {
    for (int i = 1; i <= ticks; ++i) {
        // Four characters of the time are kept: 1.5 prints as "1.500000" and is cut to "1.50".
        Log::Info(message + " " + std::to_string(i) + " at " +
                  std::to_string(world().time().time).substr(0, 4) + " s");
        if (i == 3 && crate) {
            engine::Instantiate(world(), *crate,
                                engine::InstantiateParams{nullptr, engine::Vec3(0, 5, 0), std::nullopt});
        }
        co_await engine::WaitSeconds{interval};
    }
    Log::Info(message + " done");
}

void DemoCrate::Start() {
    engine::Vec3 p = transform().position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s ready at (%.1f, %.1f, %.1f)", gameObject().name.c_str(), p.x, p.y,
                  p.z);
    Log::Info(buf);
}
