// Building objects off the world, for the scene loader and the resource store alone. Objects are built
// detached, with no hooks; when the whole build has succeeded they are adopted and their load passes run.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

// An object of `world` that is not yet part of it: no parent, no hooks, not found by any look-up.
std::unique_ptr<GameObject> NewDetachedObject(World& world, std::string name);
// Puts a detached object under another of the same build.
void AttachDetached(GameObject& child, GameObject& parent);
// Adopts a finished build. Roots go under `parent` (nullptr: scene roots), keeping their local placement;
// then creation and enable passes run for all of them.
void Adopt(World& world, std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots,
           Transform* parent);

}  // namespace engine
