#include "level/TileColorChanger.h"

#include "level/LevelNames.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(TileColorChanger) {}

void TileColorChanger::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    renderer = engine::Ref(gameObject().GetComponent<engine::MeshRenderer>());
}

void TileColorChanger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    // The tile's own copy of its material, so the other tiles keep their colour.
    if (renderer) renderer->material().color = kLit;
}
