// The boss fight on a small rig: ten boss templates with a hip bone and an animator, the loader that
// picks the level, the player with its health bar, the result panel and the boss-fight object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "boss/FighterRig.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ContentFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "sdk/MineSDKManager.h"

namespace bosstest {

using namespace engine;

// Builds a small world in code, so that the fight can be tested without the shipped scene. SetUp
// writes the templates, Build creates the loader, the score UI, the player and the fight and runs
// the first frame, and Run then advances time in steps of kFrame. Tests change the public fields
// between runs and read the results through the raw pointers below. Build may be called several
// times in one test: each call replaces the world, so a pointer the test kept from an earlier call
// is dead.
constexpr float kFrame = 1.0f / 60.0f;

class BossRig : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            // The tag carries the template's number, so a test can tell which one was spawned:
            // "mold9" is template 9. The first raw string ends inside the tag's value and the next
            // one closes it. The hips sit 1 unit above the root, so a boss at scale 6 has its
            // pivot 6 units up.
            content.Template("Bosses/Boss" + std::to_string(i),
                             R"({"name": "Mold", "tag": "mold)" + std::to_string(i) +
                                 R"(", "components": [{"type": "Animator"}],
                                 "children": [{"name": "Root", "children": [{"name": "Hips",
                                 "position": [0, 1, 0]}]}]})");
        }
        content.Template("Effects/Won", R"({"name": "Won"})");
        content.Scene("other", R"({"objects": []})");
    }

    Text* Label(const std::string& name) { return w->CreateObject(name).AddComponent<Text>(); }
    // Starts switched off, so a test can see the fight switch it on.
    GameObject* Panel(const std::string& name) {
        GameObject& o = w->CreateObject(name);
        o.SetActive(false);
        return &o;
    }

    // The whole rig for one level; the fighter starts in the first frame.
    void Build(int32_t level, bool bonus = false, int32_t bossMolds = 10) {
        // Destroys the previous world with its objects and its saves; saves a test needs must be
        // written after Build.
        w = std::make_unique<World>(content.Options());
        GameObject& loaderObj = w->CreateObject("Loader");
        // The rig sets the level itself: the loader registers but skips its level start-up.
        loaderObj.SetActive(false);
        loader = loaderObj.AddComponent<LoadLevel>();
        loader->SetEnabled(false);
        loaderObj.SetActive(true);
        loader->currentlevel = level;
        // The level and the bonus flag must stand before the fight's first frame, since the
        // fighter's start-up chooses the boss by them.
        LoadLevel::isBonus(*w) = bonus;

        GameObject& uiObj = w->CreateObject("ScoreUI");
        uiObj.SetActive(false);
        ui = uiObj.AddComponent<ScoreUI>();
        uiObj.SetActive(true);

        GameObject& playerObj = w->CreateObject("Player");
        playerObj.SetActive(false);
        playerObj.AddComponent<RigidBody>()->isKinematic = true;
        health = playerObj.AddComponent<PHealth>();
        playerAnim = playerObj.AddComponent<Animator>();
        player = playerObj.AddComponent<PlayerController>();
        GameObject& spawnPoint = w->CreateObject("Spawn");
        revivePoint = &w->CreateObject("Revive");
        revivePoint->transform().SetPosition({0, 0.5f, 30});
        player->SpawnLevelPoints = {Ref<GameObject>(&spawnPoint), Ref<GameObject>(revivePoint)};
        playerObj.SetActive(true);

        GameObject& startObj = w->CreateObject("Start");
        startObj.transform().SetLocalPosition({0, 0, 10});
        bossCam = Panel("BossCam");
        bossCam->AddComponent<VirtualCamera>();
        playerCam = &w->CreateObject("PlayerCam");

        fight = &w->CreateObject("BossFight");
        // The fight stays off until its components, templates and references are in place, so that
        // start-up finds them complete.
        fight->SetActive(false);
        // The same z as the start marker: the flight begins at distance 0 and the multiplier at 1.
        fight->transform().SetLocalPosition({0, 0, 10});
        body = fight->AddComponent<RigidBody>();
        body->isKinematic = true;
        body->useGravity = false;
        capsule = fight->AddComponent<CapsuleCollider>();
        // No big-boss level expects this centre, so a test that finds the expected one knows the
        // capsule was reshaped.
        capsule->center = Vec3(1, 1, 1);
        fighter = fight->AddComponent<Enemy_Boss>();
        bar = fight->AddComponent<CHealth>();
        claimButton = WireFighter(*w, *fighter, ui, playerObj, body, startObj);
        // A smaller count leaves out the last templates: 9 gives indices 0 to 8, and the big boss
        // at index 9 is missing.
        for (int i = 0; i < bossMolds; ++i) {
            fighter->BossMolds.push_back(Prefab{"Bosses/Boss" + std::to_string(i),
                                                w->resources().Load("Bosses/Boss" + std::to_string(i))});
        }
        fighter->PSLevelWon = Prefab{"Effects/Won", w->resources().Load("Effects/Won")};
        bar->Boss = engine::Ref(fighter);
        bar->BossCam = engine::Ref(bossCam);
        bar->PlayerCam = engine::Ref(playerCam);
        fight->SetActive(true);
        w->Frame();
    }

    void Run(float seconds) {
        // The margin absorbs the rounding of the summed steps: Run(1) gives 60 frames even when
        // the sum of 60 steps falls just short of 1.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) w->Frame();
    }
    Animator* BossAnim() const { return fighter->Banim.get(); }
    // Looks the boss up by name on each call and gives null on levels that spawn none.
    GameObject* SpawnedBoss() const {
        Transform* t = fight->transform().Find("BOSS");
        return t ? &t->gameObject() : nullptr;
    }

    // Declared before the world, so it is destroyed after the world that was built from its
    // options.
    scenetest::ContentFolder content;
    std::unique_ptr<World> w;
    // From here on the pointers are borrowed from the world and are null until Build sets them.
    LoadLevel* loader = nullptr;
    ScoreUI* ui = nullptr;
    PHealth* health = nullptr;
    Animator* playerAnim = nullptr;
    PlayerController* player = nullptr;
    GameObject* fight = nullptr;
    GameObject* bossCam = nullptr;
    GameObject* revivePoint = nullptr;
    GameObject* playerCam = nullptr;
    RigidBody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Enemy_Boss* fighter = nullptr;
    CHealth* bar = nullptr;
    Button* claimButton = nullptr;
};

}  // namespace bosstest
