// The player a corridor switch carries. A switch placed from a template cannot refer to the scene's
// player, so when none is set it takes the scene's own at creation, or the player that walks in.
#pragma once

#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"

namespace corridor_player {

// The name a switch answers to, and the tag of the game's runner.
inline constexpr std::string_view kName = "player";
inline constexpr std::string_view kTag = "Player";

inline engine::GameObject* FindInScene(engine::World& w) {
    if (engine::GameObject* p = w.Find(kName)) return p;
    return w.FindWithTag(kTag);
}

// The object is the switch's player: the one set on it, or one that answers to the player's name or tag.
inline bool Is(const engine::GameObject& other, const engine::GameObject* player) {
    if (player) return &other == player || other.name == kName;
    return other.name == kName || other.tag == kTag;
}

// Makes `who` the switch's player, with the controller the corridor moves it by.
inline void Take(engine::Ref<engine::GameObject>& player,
                 engine::Ref<engine::CharacterController>& controller, engine::GameObject* who) {
    player = engine::Ref(who);
    controller = engine::Ref(who ? who->GetComponent<engine::CharacterController>() : nullptr);
}

}  // namespace corridor_player
