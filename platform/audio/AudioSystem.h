#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace hh {

class AudioSource;

// Mixes the playing sounds through OpenAL Soft. The output opens on the first play; without a
// device (or muted) sounds play silently on the same clock, so the game sees no difference.
// A sound's progress follows the frame's real time scaled by its pitch.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem* Current() { return current; }

    // Silent from now on (closes the output); false opens it again on the next play.
    void SetMuted(bool muted);
    bool HasDevice() const { return device != nullptr; }
    // Holds every sound where it is while the app is in the background, and lets them go on.
    void SetSuspended(bool suspended);

    // Raised for every clip or one-shot that starts, heard or not (stats, tests).
    Event<const AudioSource&, const AudioClip&> voiceStarted;

    void AfterLateUpdate() override;

    uint64_t StartVoice(AudioSource& owner, std::shared_ptr<const AudioClip> clip, float volumeScale,
                        bool loop);
    void StopVoice(uint64_t id);
    void PauseVoice(uint64_t id, bool paused);
    bool IsVoicePlaying(uint64_t id) const;

private:
    struct Voice {
        uint64_t id;
        Ref<AudioSource> owner;
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;
        bool loop;
        bool paused = false;
        double position = 0;  // seconds into the clip
        unsigned alSource = 0;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id;
    };

    bool OpenDevice();
    void CloseDevice();
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Output(Voice& voice);
    void Release(Voice& voice);
    Voice* Find(uint64_t id);
    const Voice* Find(uint64_t id) const;

    static inline AudioSystem* current = nullptr;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool muted = false;
    bool openTried = false;
    uint64_t nextId = 1;
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
};

}  // namespace hh
