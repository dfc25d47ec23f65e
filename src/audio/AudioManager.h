// A player of sounds by name: each `Sound` record gets an audio source of its own at creation, and
// Play / PlayONEsHOT find a record by its exact name. The first one lives through scene loads; later
// copies remove themselves.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/scene/FieldCodec.h"

namespace engine {
class AudioSource;
}

struct Sound {
    std::string name;
    engine::AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // 0.1..3
    bool loop = false;
    // Made at creation; not scene data.
    engine::Ref<engine::AudioSource> source;

    static void Describe(engine::StructFields<Sound>& type);
};

class AudioManager : public engine::Component {
public:
    std::vector<Sound> sounds;

    struct Shared {
        engine::Ref<AudioManager> instance;
    };
    static engine::Ref<AudioManager>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    void Awake() override;

    // The first record named exactly `name` (letter case counts) plays from the start; an unknown name
    // does nothing.
    void Play(const std::string& name);
    // The same record's clip once, as a one-shot on its source.
    void PlayONEsHOT(const std::string& name);

private:
    Sound* FindSound(const std::string& name);
};
