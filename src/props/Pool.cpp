/*
 * Makes maxpool copies at start and adds one through MakeOne when a request finds none inactive.
 * The pool never shrinks until it is destroyed.
 */
#include "props/Pool.h"

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(Pool) {
    GOBBLE_FIELD(pooledobject);
    GOBBLE_FIELD(maxpool);
}

void Pool::Start() {
    for (int32_t i = 0; i < maxpool; ++i) MakeOne();
}

void Pool::OnDestroy() {
    for (auto& copy : ObjPooled) {
        if (copy) world().Destroy(copy.get());
    }
    ObjPooled.clear();
}

engine::GameObject* Pool::MakeOne() {
    if (pooledobject.empty() || !pooledobject.front()) {
        engine::Log::Error(gameObject().name + ": Pool.pooledobject[0] is missing");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(world(), *pooledobject.front(), nullptr);
    if (!copy) return nullptr;
    copy->SetActive(false);
    ObjPooled.emplace_back(copy);
    return copy;
}

engine::GameObject* Pool::GetpooledObject() {
    for (auto& o : ObjPooled) {
        // Nothing marks a copy as taken except being active, so a caller that does not activate it
        // may be given the same one again.
        if (o && !o->activeInHierarchy()) return o.get();
    }
    return MakeOne();
}
