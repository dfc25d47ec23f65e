// A world with the sound manager on a recording output, and templates written in place, for the level
// obstacles' tests.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioManager_New.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Resources.h"

namespace level_test {

// A template made from JSON, as a scene field would name it.
inline engine::Prefab MakePrefab(const std::string& path, engine::Json json) {
    return {path, std::make_shared<engine::Template>(path, path + ".json", std::move(json))};
}

class LevelWorld {
public:
    LevelWorld() : w(std::make_unique<engine::World>()) {
        audio = engine::AudioSystem::Of(*w).SetOutput(std::make_unique<engine::RecordingAudioOutput>());
        engine::GameObject& soundObj = w->CreateObject("SoundManager");
        soundObj.SetActive(false);
        engine::AudioSource* source = soundObj.AddComponent<engine::AudioSource>();
        sound = soundObj.AddComponent<AudioManager_New>();
        sound->audSource = engine::Ref<engine::AudioSource>(source);
        sound->wallhit = engine::AudioClips::Make("wallhit", 0.1f);
        sound->pushwallSound = engine::AudioClips::Make("pushwall", 0.1f);
        sound->PButton = engine::AudioClips::Make("pbutton", 0.05f);
        sound->enemysword = engine::AudioClips::Make("enemysword", 0.1f);
        soundObj.SetActive(true);
    }

    // An object with a trigger collider that can be handed to OnTriggerEnter.
    engine::GameObject& Visitor(const std::string& tag, int layer = 0) {
        engine::GameObject& o = w->CreateObject(tag + "Visitor");
        o.tag = tag;
        o.layer = layer;
        o.AddComponent<engine::BoxCollider>()->isTrigger = true;
        return o;
    }
    static engine::Collider& ColliderOf(engine::GameObject& o) { return *o.GetComponent<engine::Collider>(); }

    // Frames until `seconds` of game time have passed.
    void RunFor(float seconds) const { w->RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    std::unique_ptr<engine::World> w;
    engine::RecordingAudioOutput* audio = nullptr;
    AudioManager_New* sound = nullptr;
};

}  // namespace level_test
