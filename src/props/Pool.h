// An object pool: inactive copies of a template made up front, handed out one inactive copy at a time,
// and one more made whenever every copy is in use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

class Pool : public engine::Component {
public:
    // Copies are made of the first.
    std::vector<engine::Prefab> pooledobject;
    int32_t maxpool = 0;

    void Start() override;
    // The copies stand at the scene's root; they go with the pool.
    void OnDestroy() override;
    // The first copy, in the order made, that is not active; the caller activates it.
    engine::GameObject* GetpooledObject();
    const std::vector<engine::Ref<engine::GameObject>>& pooled() const { return ObjPooled; }

private:
    std::vector<engine::Ref<engine::GameObject>> ObjPooled;
    engine::GameObject* MakeOne();
};
