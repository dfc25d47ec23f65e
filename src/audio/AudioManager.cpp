/*
 * Gives each sound record its own audio source and plays records by name. Awake has to run first:
 * until it has filled in a record's source, Play and PlayONEsHOT find the record but do nothing.
 */
#include "audio/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Reflection.h"

void Sound::Describe(engine::StructFields<Sound>& type) {
    GOBBLE_FIELD(name);
    GOBBLE_FIELD(clip);
    GOBBLE_FIELD(volume);
    GOBBLE_FIELD(pitch);
    GOBBLE_FIELD(loop);
}

GOBBLE_REGISTER(AudioManager) {
    GOBBLE_FIELD(sounds);
    GOBBLE_OP(Play);
    GOBBLE_OP(PlayONEsHOT);
}

void AudioManager::Awake() {
    engine::Ref<AudioManager>& registered = instance(world());
    if (!registered) {
        registered = engine::Ref(this);
    } else {
        world().Destroy(&gameObject());
    }
    world().DontDestroyOnLoad(gameObject());
    // Taken by reference, so the new source is stored in the record itself. The settings are
    // assigned only here; changing a record's volume later does not reach its source.
    for (Sound& s : sounds) {
        engine::AudioSource* source = gameObject().AddComponent<engine::AudioSource>();
        source->clip = s.clip;
        source->volume = s.volume;
        source->pitch = s.pitch;
        source->loop = s.loop;
        s.source = engine::Ref(source);
    }
}

// The pointer leads into `sounds`, so it must not be kept past a change to that vector.
Sound* AudioManager::FindSound(const std::string& name) {
    for (Sound& s : sounds) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    Sound* s = FindSound(name);
    if (s && s->source) s->source->Play();
}

void AudioManager::PlayONEsHOT(const std::string& name) {
    Sound* s = FindSound(name);
    if (s && s->source) s->source->PlayOneShot(s->source->clip);
}
