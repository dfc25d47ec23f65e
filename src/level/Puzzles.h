// Level puzzles and traps the player's contacts drive: the music-tiles gate, the dance-floor door, the
// crusher and the rolling barrel. Each only sets its animator's parameter; the animation does the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Animator;
}

// Closes its gate after every sixth tile step.
class ColorChanger : public engine::Component {
public:
    engine::Ref<engine::Animator> GateClose;
    int32_t ID = 0;
    std::vector<engine::Ref<engine::GameObject>> Tiles;

    void OnEnable() override;
    void CountTiles();

private:
    bool firstEnabled_ = false;
};

// Opens its door after every third button press.
class DancingColors : public engine::Component {
public:
    engine::Ref<engine::Animator> DoorOpenGreen;
    int32_t ID = 0;
    std::vector<engine::Ref<engine::GameObject>> Buttons;

    void OnEnable() override;
    void CountButtons();

private:
    bool firstEnabled_ = false;
};

class Crushers : public engine::Component {
public:
    engine::Ref<engine::Animator> CrushWall1;
    engine::Ref<engine::Animator> CrushWall2;

    void OnEnable() override;
    void CrushWall();

private:
    bool firstEnabled_ = false;
};

class BarrelScript : public engine::Component {
public:
    engine::Ref<engine::Animator> Barrel;

    void OnEnable() override;
    void BarrelMove();

private:
    bool firstEnabled_ = false;
};
