#include "props/MeshCombiner.h"

#include <vector>

#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(MeshCombiner) {
    GOBBLE_FIELD(generateTriangleStrips);
}

namespace {

using engine::Material;
using engine::MeshPiece;
using engine::MeshRenderer;
using engine::Transform;

// Two renderers draw alike when they share a material or theirs are equal (scene data writes a material in
// place for each renderer, so equal ones are separate copies). No material draws the default white.
bool SameLook(const Material* a, const Material* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->shader == b->shader && a->color == b->color && a->emissionColor == b->emissionColor &&
           a->extraColors() == b->extraColors();
}

// The placement of `t` in the axes of its ancestor `top` (identity for `top` itself).
glm::mat4 MatrixIn(const Transform& t, const Transform& top) {
    glm::mat4 m(1.0f);
    for (const Transform* at = &t; at && at != &top; at = at->parent()) m = at->localMatrix() * m;
    return m;
}

struct Group {
    engine::MaterialPtr material;
    std::vector<MeshPiece> pieces;
};

}  // namespace

void MeshCombiner::Start() {
    std::vector<Group> groups;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const glm::mat4 at = MatrixIn(r->transform(), transform());
        Group* group = nullptr;
        for (Group& g : groups) {
            if (SameLook(g.material.get(), r->sharedMaterial.get())) {
                group = &g;
                break;
            }
        }
        if (!group) group = &groups.emplace_back(Group{r->sharedMaterial, {}});
        if (r->pieces.empty()) {
            group->pieces.push_back({r->shape, at});
        } else {
            for (const MeshPiece& p : r->pieces) group->pieces.push_back({p.shape, at * p.model});
        }
        r->SetEnabled(false);
    }
    if (groups.size() == 1) {
        auto* merged = gameObject().AddComponent<MeshRenderer>();
        merged->SetMaterial(groups.front().material);
        merged->pieces = std::move(groups.front().pieces);
        return;
    }
    for (Group& g : groups) {
        engine::GameObject& child = world().CreateObject("Combined mesh", &transform());
        auto* merged = child.AddComponent<MeshRenderer>();
        merged->SetMaterial(g.material);
        merged->pieces = std::move(g.pieces);
    }
}
