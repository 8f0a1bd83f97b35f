/*
 * Keeps the playing voices in one vector, in the order they were started, and runs them through
 * the mixer's groups. Play checks a request, makes room and appends a voice; Update passes the
 * elapsed time to the backend, which moves the voices on through MixInto or Advance. Both end in
 * DropFinished, so a voice that has ended is gone when they return. Erasing keeps the order, which
 * MakeRoom relies on to find the oldest voice.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {

AudioEngine::AudioEngine() : output(std::make_unique<SilentBackend>()) {}

// Delegates first so that a SilentBackend is in place if `backend` is null.
AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : AudioEngine() {
    SetBackend(std::move(backend));
}

// A null backend is ignored and the current one stays, so `output` can be dereferenced without a
// check. Playing voices are untouched by the switch.
void AudioEngine::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) output = std::move(backend);
}

void AudioEngine::Update(double realSeconds) { output->Pump(*this, realSeconds); }

VoiceId AudioEngine::Play(std::shared_ptr<const AudioClip> clip, int group, float volume,
                          float pitch, bool loop) {
    // This comes first because the later checks and their log lines dereference the clip.
    if (clip == nullptr) {
        Log::Error("AudioEngine: asked to play no clip");
        return 0;
    }
    if (group < 0 || group >= audioMixer.GroupCount()) {
        Log::Error("AudioEngine: clip '" + clip->name() + "' sent to unknown mixer group " +
                   std::to_string(group));
        return 0;
    }
    if (clip->Empty()) return 0;
    // Runs after every refusal, so a request that starts nothing cannot cost a playing voice its
    // place.
    MakeRoom();
    VoiceId id = nextId++;
    voices.push_back({id, SoundVoice(std::move(clip), group, volume, pitch, loop)});
    return id;
}

VoiceId AudioEngine::Play(std::shared_ptr<const AudioClip> clip, const std::string& group,
                          float volume, float pitch, bool loop) {
    int index = audioMixer.FindGroup(group);
    // With no clip the call goes on to the other overload, which reports the missing clip before
    // it looks at the index.
    if (index < 0 && clip != nullptr) {
        Log::Error("AudioEngine: clip '" + clip->name() + "' sent to unknown mixer group '" +
                   group + "'");
        return 0;
    }
    return Play(std::move(clip), index, volume, pitch, loop);
}

VoiceId AudioEngine::PlayOneShot(std::shared_ptr<const AudioClip> clip, int group, float volume) {
    return Play(std::move(clip), group, volume, 1.0f, false);
}

// The first match is the oldest voice that does not loop. When all 64 loop, the oldest loop is
// dropped instead; either way 63 remain and the new voice makes 64.
void AudioEngine::MakeRoom() {
    if (PlayingCount() < MaxVoices) return;
    auto victim =
        std::find_if(voices.begin(), voices.end(), [](const Entry& e) { return !e.voice.loop; });
    voices.erase(victim != voices.end() ? victim : voices.begin());
}

void AudioEngine::Stop(VoiceId id) {
    voices.erase(
        std::remove_if(voices.begin(), voices.end(), [id](const Entry& e) { return e.id == id; }),
        voices.end());
}

void AudioEngine::StopAll() { voices.clear(); }

const AudioEngine::Entry* AudioEngine::FindEntry(VoiceId id) const {
    for (const Entry& e : voices)
        if (e.id == id) return &e;
    return nullptr;
}

bool AudioEngine::IsPlaying(VoiceId id) const { return id != 0 && FindEntry(id) != nullptr; }

// The pointer leads into the vector, so use it at once: a later Play, Stop, MixInto or Advance may
// move or erase the voice.
SoundVoice* AudioEngine::Find(VoiceId id) {
    for (Entry& e : voices)
        if (e.id == id) return &e.voice;
    return nullptr;
}

double AudioEngine::Time(VoiceId id) const {
    const Entry* e = FindEntry(id);
    // The position counts frames of the clip, so it is divided by the clip's own rate, not the
    // output's: 22050 in a 44100 Hz clip is 0.5 seconds.
    return e ? e->voice.position / e->voice.clip->frequency() : 0.0;
}

void AudioEngine::MixInto(float* interleavedStereo, int frames, int sampleRate) {
    if (interleavedStereo == nullptr || frames <= 0) return;
    // Cleared first, so the buffer holds silence when nothing plays.
    std::fill(interleavedStereo, interleavedStereo + 2 * size_t(frames), 0.0f);
    for (Entry& e : voices)
        e.voice.MixInto(interleavedStereo, frames, sampleRate, audioMixer.GroupGain(e.voice.group));
    DropFinished();
    // Clamped once, after all voices are in, so that loud and opposing samples can cancel before
    // anything is cut off.
    for (size_t i = 0; i < 2 * size_t(frames); ++i)
        interleavedStereo[i] = std::clamp(interleavedStereo[i], -1.0f, 1.0f);
}

void AudioEngine::Advance(int frames, int sampleRate) {
    for (Entry& e : voices) e.voice.Advance(frames, sampleRate);
    DropFinished();
}

void AudioEngine::DropFinished() {
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const Entry& e) { return e.voice.Finished(); }),
                 voices.end());
}

}  // namespace engine
