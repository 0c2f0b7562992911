#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

// One row of the sound manager's table: a clip played by name through its own source.
struct Sounds {
    std::string name;
    std::shared_ptr<const hh::AudioClip> Clip;
    float Volume = 0;
    float Pitch = 1;
    // Made by the sound manager when it is created; content never sets it.
    hh::Ref<hh::AudioSource> Source;
    bool PlayOnAwake = false;
    bool loop = false;

    static void Describe(hh::RecordBuilder<Sounds>& record) {
        record.Field("name", &Sounds::name)
            .Field("Clip", &Sounds::Clip)
            .Field("Volume", &Sounds::Volume)
            .Field("Pitch", &Sounds::Pitch)
            .Field("PlayOnAwake", &Sounds::PlayOnAwake)
            .Field("loop", &Sounds::loop);
    }
};
