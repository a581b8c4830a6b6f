/*
 * Plays clips through OpenAL on a pool of reusable voices, with a cache of one buffer per clip.
 * StartVoice takes a free slot, stamps it with a new generation, attaches the clip's buffer and
 * returns the slot's index and generation as the VoiceId. Later calls go through Find, which turns
 * away ids whose generation no longer matches. Loudness is the voice's own gain times its group's
 * mixer gain, written by UpdateVoice and again by ApplyMixer. Without a device the pool stays
 * empty and StartVoice returns empty ids.
 */
#include <cstdlib>
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL takes float samples too but ships no extension header.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#endif

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

AudioDevice* current = nullptr;
// Generations are unique across devices, so a voice of a closed device never matches a new one.
std::uint32_t nextGeneration = 1;

struct Voice {
    ALuint source = 0;
    std::uint32_t generation = 0;  // 0: free
    ClipPtr clip;                  // keeps the clip's buffer alive while it sounds
    MixerGroup group = MixerGroup::Sfx;
    // Gain before the mixer, kept so that ApplyMixer can start afresh: 0.5 in a group at 0.8
    // sounds at 0.4, and at 0.25 once the group drops to 0.5.
    float gain = 1;
};

// Holds its clip weakly, so the cache does not prolong the clip's life.
struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint name = 0;
};

}  // namespace

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    bool floatSamples = false;
    int maxVoices = 0;
    // Growing this vector can move its elements, so a Voice pointer must not be kept across
    // FreeVoice; ids hold an index instead.
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;

    bool Open(const AudioDeviceDef& def);
    void Close();
    Voice* Find(VoiceId id);
    Voice* FreeVoice();
    ALuint BufferOf(const ClipPtr& clip);
    void DropDeadBuffers();
};

bool AudioDevice::Impl::Open(const AudioDeviceDef& def) {
    // OpenAL Soft would print its own lines about a missing sound card; ours says it once.
    setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    device = alcOpenDevice(def.deviceName.empty() ? nullptr : def.deviceName.c_str());
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    // Close also undoes a half-finished opening and nulls `device`, which is what HasSound looks
    // at.
    if (!context || !alcMakeContextCurrent(context)) {
        Close();
        return false;
    }
    name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32");
    maxVoices = def.maxVoices;
    return true;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source,
// and the context goes before its device. The handles are cleared, so a second call does nothing.
void AudioDevice::Impl::Close() {
    for (Voice& v : voices) alDeleteSources(1, &v.source);
    voices.clear();
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
    buffers.clear();
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    name.clear();
}

Voice* AudioDevice::Impl::Find(VoiceId id) {
    if (!id || id.index >= voices.size()) return nullptr;
    Voice& v = voices[id.index];
    // If slot 2 is stopped at generation 7 and reused at 9, the old id (2, 7) finds nothing and
    // cannot touch the new sound.
    return v.generation == id.generation ? &v : nullptr;
}

// Reuses the first free slot and grows the pool only when there is none; null once `maxVoices` are
// in use. The slot still counts as free until StartVoice stamps it.
Voice* AudioDevice::Impl::FreeVoice() {
    auto free = std::find_if(voices.begin(), voices.end(),
                             [](const Voice& v) { return v.generation == 0; });
    if (free != voices.end()) return &*free;
    if (static_cast<int>(voices.size()) >= maxVoices) return nullptr;
    Voice& v = voices.emplace_back();
    alGenSources(1, &v.source);
    // Relative to the listener and without rolloff, so distance never changes the loudness.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    return &v;
}

ALuint AudioDevice::Impl::BufferOf(const ClipPtr& clip) {
    auto it = buffers.find(clip.get());
    // The address alone is not enough: a new clip can be allocated where a dead one was, so the
    // entry must also still refer to this very clip.
    if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.name;
    // Must run before the entry is written below: a dead clip's entry at the same address would be
    // overwritten and its buffer name lost.
    DropDeadBuffers();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const std::vector<float>& samples = clip->Samples();
    if (floatSamples) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(float)), clip->SampleRate());
    } else {
        std::vector<std::int16_t> pcm(samples.size());
        // Scaling by 32767 keeps 1.0 within 16 bits; 32768 would not fit.
        std::transform(samples.begin(), samples.end(), pcm.begin(),
                       [](float s) { return static_cast<std::int16_t>(s * 32767.0f); });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
    }
    buffers[clip.get()] = {clip, buffer};
    return buffer;
}

void AudioDevice::Impl::DropDeadBuffers() {
    std::erase_if(buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.name);
        return true;
    });
}

AudioDevice::AudioDevice(const AudioDeviceDef& def)
    : impl_(std::make_unique<Impl>()), mixer_([this] { ApplyMixer(); }) {
    assert(!current && "one AudioDevice per process");
    current = this;
    if (impl_->Open(def))
        Log::Info("AUDIO: playing on " + impl_->name);
    else
        Log::Warning("AUDIO: no device, sound is off");
}

AudioDevice::AudioDevice(World&) : AudioDevice(AudioDeviceDef{}) {}

AudioDevice::~AudioDevice() {
    impl_->Close();
    current = nullptr;
}

AudioDevice* AudioDevice::Current() { return current; }

bool AudioDevice::HasSound() const { return impl_->device != nullptr; }

const std::string& AudioDevice::Name() const { return impl_->name; }

// Reads the gain back from OpenAL instead of multiplying it out again.
std::optional<float> AudioDevice::AppliedGain(VoiceId voice) const {
    const Voice* v = impl_->Find(voice);
    if (!v) return std::nullopt;
    float gain = 0;
    alGetSourcef(v->source, AL_GAIN, &gain);
    return gain;
}

int AudioDevice::VoicesInUse() const {
    return static_cast<int>(std::count_if(impl_->voices.begin(), impl_->voices.end(),
                                          [](const Voice& v) { return v.generation != 0; }));
}

VoiceId AudioDevice::StartVoice(const ClipPtr& clip, const VoiceMix& mix) {
    // HasSound comes first, so a silent device never waits for a clip that is still being made;
    // Samples() does wait.
    if (!HasSound() || !clip || clip->Samples().empty()) return {};
    Voice* v = impl_->FreeVoice();
    if (!v) return {};
    v->generation = nextGeneration++;
    v->clip = clip;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(impl_->BufferOf(clip)));
    // Built after the generation is set, since UpdateVoice looks the voice up by this id. The mix
    // is applied before playing, so the sound starts with the right gain and pitch.
    VoiceId id{static_cast<std::uint32_t>(v - impl_->voices.data()), v->generation};
    UpdateVoice(id, mix);
    alSourcePlay(v->source);
    return id;
}

void AudioDevice::UpdateVoice(VoiceId voice, const VoiceMix& mix) {
    Voice* v = impl_->Find(voice);
    if (!v) return;
    v->group = mix.group;
    v->gain = mix.gain;
    alSourcef(v->source, AL_GAIN, mix.gain * mixer_.Gain(mix.group));
    alSourcef(v->source, AL_PITCH, std::max(mix.pitch, 0.0f));
    alSourcei(v->source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
}

// Frees the slot but keeps its source for reuse. A voice whose clip has played out stays in use
// until this is called.
void AudioDevice::StopVoice(VoiceId voice) {
    Voice* v = impl_->Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Detached before the clip is released, so that DropDeadBuffers can delete the buffer.
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip.reset();
    v->generation = 0;
}

void AudioDevice::ApplyMixer() {
    for (Voice& v : impl_->voices)
        if (v.generation != 0) alSourcef(v.source, AL_GAIN, v.gain * mixer_.Gain(v.group));
}

}  // namespace engine
