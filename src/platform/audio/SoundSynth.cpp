/*
 * Synthesizes the game's sounds from a table of named presets and hands them out as shared clips.
 * A preset lists oscillator voices and vowel voices; renderPreset adds them all into one sample
 * buffer, then levels the result. Finished clips go into a cache by name, which clip() looks in
 * first. The cache is filled by rendering the whole table at once, either on the spot or by a
 * background task whose clips are taken over by the next clip() or warmUp() call. The table is
 * read-only once built, so threads can share it, while the cache has no lock and is not touched by
 * the rendering threads.
 */
#include "platform/audio/SoundSynth.h"

#include "platform/core/Math.h"
#include "platform/scenefile/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>

namespace rr {

namespace {

// Samples per second of every clip made here. It also turns seconds into sample counts: 0.5 s is
// 11025 samples.
constexpr int kRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pulse };

// One partial of a sound: a waveform gliding from f0 to f1 under an attack/decay envelope.
struct Voice {
    Wave wave = Wave::Sine;
    float f0 = 440, f1 = 440;   // Hz, glided exponentially
    float start = 0, dur = 0.2f; // seconds
    float gain = 0.5f;
    float attack = 0.005f;
    // A power of 0 gives a level envelope with no decay.
    float decayPower = 2.0f;    // envelope (1 - t)^p after the attack
    float lowpass = 0;          // one-pole cutoff in Hz, 0 for none
    float vibrato = 0;          // depth as a fraction of the pitch
    float vibratoRate = 6;
};

// Two vowel formants on a pulse: a cartoon voice saying "hey", "oh", "ah".
struct Vowel {
    // The pitch glides from pitch0 to pitch1 over dur seconds. Unlike in Voice, f1 and f2 are no
    // glide ends but stay fixed.
    float pitch0, pitch1, start, dur, gain;
    float f1, f2; // formant centres
};

// The length in seconds fixes the size of the clip; whatever a voice or vowel would sound beyond
// it is cut off.
struct Preset {
    float length;
    std::vector<Voice> voices;
    std::vector<Vowel> vowels;
};

// Deterministic noise, so clips are identical on every run.
struct Lcg {
    std::uint32_t s = 0x1234567u;
    // Steps the state, which wraps at 32 bits, and maps its top 24 bits to -1 up to just below 1.
    // A float holds 24 bits exactly; a shifted value of 0 gives -1 and one of 2^23 gives 0.
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
};

// Adds the voice to what is already in the buffer, so voices can overlap in any order. Each sample
// is the waveform at the running phase, low-passed, then scaled by envelope and gain.
void render(const Voice& v, std::vector<float>& out) {
    Lcg rng;
    // Seeds the noise from the voice's own numbers, so two noise voices of one preset with
    // different pitches or starts do not repeat the same sequence, yet each run gives the same
    // one.
    rng.s ^= static_cast<std::uint32_t>(v.f0 * 131.0f + v.start * 977.0f);
    const int first = static_cast<int>(v.start * kRate);
    const int count = static_cast<int>(v.dur * kRate);
    double phase = 0;
    float lp = 0;
    // Share of the gap to the new sample that the filter closes per step: a cutoff of 700 Hz gives
    // about 0.18. With no cutoff it is 1, and the filter passes the wave through.
    const float lpK = v.lowpass > 0 ? 1.0f - std::exp(-2.0f * kPi * v.lowpass / kRate) : 1.0f;
    float held = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        // Runs from 0 to just below 1 over the voice. The glide is even in ratio, not in Hz:
        // halfway from 320 to 90 Hz it is at about 170, not 205. It divides by f0, so a gliding
        // voice needs an f0 above 0.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // A glide from f0 to f1; most voices hold one pitch (pow(1, t) is 1 anyway).
        float f = v.f1 == v.f0 ? v.f0 : v.f0 * std::pow(v.f1 / v.f0, t);
        if (v.vibrato > 0) f *= 1.0f + v.vibrato * std::sin(2 * kPi * v.vibratoRate * static_cast<float>(i) / kRate);
        // The phase is summed sample by sample instead of computed from the time, so the wave
        // stays unbroken while the pitch moves. It counts in cycles, and its fraction is the place
        // within the current one.
        phase += f / kRate;
        const float ph = static_cast<float>(phase - std::floor(phase));
        float s = 0;
        switch (v.wave) {
        case Wave::Sine: s = std::sin(2 * kPi * ph); break;
        case Wave::Square: s = ph < 0.5f ? 0.7f : -0.7f; break;
        // High for a fifth of the cycle at 0.8 and low for the rest at -0.2, which averages to 0,
        // so the pulse adds no constant offset.
        case Wave::Pulse: s = ph < 0.2f ? 0.8f : -0.2f; break;
        case Wave::Saw: s = 2 * ph - 1; break;
        case Wave::Triangle: s = 4 * std::fabs(ph - 0.5f) - 1; break;
        case Wave::Noise:
            // Sample-and-hold at the voice's frequency: low values rumble, high values hiss.
            if (ph < f / kRate || i == 0) held = rng.next();
            s = held;
            break;
        }
        lp += (s - lp) * lpK;
        const float secs = static_cast<float>(i) / kRate;
        // The attack is in seconds, but t counts from the voice's start and not from the attack's
        // end: after 0.005 s of a 0.2 s voice with power 2, the decay takes over at about 0.95.
        const float env = secs < v.attack ? secs / v.attack : std::pow(1.0f - t, v.decayPower);
        out[static_cast<std::size_t>(first + i)] += lp * env * v.gain;
    }
}

// Sends one pulse train through two filters side by side and mixes the second in at 0.6. The
// filters are made anew for each vowel, so no ringing carries over from the one before.
void render(const Vowel& v, std::vector<float>& out) {
    const int first = static_cast<int>(v.start * kRate);
    const int count = static_cast<int>(v.dur * kRate);
    // Two resonant band-pass filters (biquads) over a pulse train.
    struct Biquad {
        float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Biquad(float fc, float q) {
            // Band-pass coefficients, all divided by a0; the middle input coefficient is 0 and is
            // left out. A higher q makes the band narrower. The centre must stay below half the
            // sample rate.
            const float w = 2 * kPi * fc / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
            b0 = alpha / a0;
            b2 = -alpha / a0;
            a1 = -2 * std::cos(w) / a0;
            a2 = (1 - alpha) / a0;
        }
        float step(float x) {
            const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
            // The older values move back before the newer ones replace them; the other way round,
            // both delays would hold the same sample.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    } f1(v.f1, 6), f2(v.f2, 8);
    double phase = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float pitch = v.pitch0 * std::pow(v.pitch1 / v.pitch0, t);
        phase += pitch / kRate;
        const float ph = static_cast<float>(phase - std::floor(phase));
        const float src = ph < 0.1f ? 1.0f : -0.11f;
        const float s = f1.step(src) * 1.0f + f2.step(src) * 0.6f;
        // The rise takes the first twelfth of the vowel, whatever its length: about 33 ms of 0.4
        // s. The fall runs from the start and multiplies it.
        const float env = std::min(1.0f, t * 12.0f) * std::pow(1 - t, 1.2f);
        out[static_cast<std::size_t>(first + i)] += s * env * v.gain * 3.0f;
    }
}

// Attack and vibrato keep their defaults; a preset that needs others changes the voice after it is
// built, as "door" and "travel" do.
Voice tone(Wave w, float f0, float f1, float start, float dur, float gain, float decay = 2, float lowpass = 0) {
    Voice v;
    v.wave = w;
    v.f0 = f0;
    v.f1 = f1;
    v.start = start;
    v.dur = dur;
    v.gain = gain;
    v.decayPower = decay;
    v.lowpass = lowpass;
    return v;
}
// A bell-ish note: a sine with a quieter octave.
void note(Preset& p, float freq, float start, float dur, float gain) {
    p.voices.push_back(tone(Wave::Sine, freq, freq, start, dur, gain, 2.5f));
    p.voices.push_back(tone(Wave::Triangle, freq * 2, freq * 2, start, dur * 0.6f, gain * 0.3f, 3));
}

// Built on the first call and not changed afterwards, so pointers to its names and presets stay
// valid for renderAll. The transparent comparison lets a string_view be looked up without making a
// string.
const std::map<std::string, Preset, std::less<>>& presets() {
    static const std::map<std::string, Preset, std::less<>> table = [] {
        std::map<std::string, Preset, std::less<>> t;
        // emplace keeps the first preset of a name; a second one under the same name would be
        // dropped silently.
        auto add = [&](const std::string& name, Preset p) { t.emplace(name, std::move(p)); };

        // Weapon and hits.
        add("shot", {0.22f, {tone(Wave::Noise, 6000, 1500, 0, 0.12f, 0.35f, 3, 4000), tone(Wave::Sine, 320, 90, 0, 0.2f, 0.6f, 2)}, {}});
        add("rope_shot", {0.25f, {tone(Wave::Noise, 5000, 2000, 0, 0.16f, 0.3f, 2, 3000), tone(Wave::Triangle, 700, 300, 0, 0.22f, 0.35f, 2)}, {}});
        for (int i = 0; i < 3; ++i) {
            // Gives 1, 1.12 and 1.24, so the three variants start at rising pitches but end at the
            // same ones.
            const float k = 1.0f + 0.12f * static_cast<float>(i);
            add("hit_" + std::to_string(i), {0.16f, {tone(Wave::Noise, 3000 * k, 600, 0, 0.08f, 0.45f, 3, 2500), tone(Wave::Sine, 180 * k, 60, 0, 0.15f, 0.7f, 2)}, {}});
        }
        add("Wall_Hit_sound_1", {0.3f, {tone(Wave::Noise, 1800, 300, 0, 0.1f, 0.5f, 3, 1800), tone(Wave::Sine, 120, 50, 0, 0.28f, 0.7f, 2), tone(Wave::Noise, 8000, 8000, 0.01f, 0.05f, 0.2f, 4)}, {}});
        add("explosion", {1.3f, {tone(Wave::Noise, 900, 60, 0, 1.3f, 0.9f, 1.6f, 700), tone(Wave::Sine, 90, 30, 0, 0.9f, 0.8f, 1.5f), tone(Wave::Noise, 7000, 2000, 0, 0.25f, 0.25f, 3)}, {}});
        for (int i = 0; i < 3; ++i) {
            const float k = 1.0f + 0.15f * static_cast<float>(i);
            add("balloon_pop_" + std::to_string(i), {0.14f, {tone(Wave::Noise, 9000 * k, 3000, 0, 0.06f, 0.7f, 4, 6000), tone(Wave::Sine, 900 * k, 200, 0, 0.08f, 0.4f, 3)}, {}});
        }
        add("target", {0.3f, {tone(Wave::Sine, 600, 180, 0, 0.25f, 0.6f, 2), tone(Wave::Noise, 4000, 1000, 0, 0.08f, 0.3f, 3)}, {}});

        // Level props.
        {
            Preset door{0.7f, {tone(Wave::Saw, 160, 120, 0, 0.45f, 0.22f, 1, 900), tone(Wave::Sine, 90, 50, 0.42f, 0.25f, 0.7f, 2)}, {}};
            door.voices[0].vibrato = 0.08f;
            door.voices[0].vibratoRate = 23;
            add("door", door);
        }
        add("cage_drop", {1.0f, {tone(Wave::Square, 420, 400, 0, 0.9f, 0.2f, 2.5f, 2500), tone(Wave::Square, 633, 610, 0, 0.8f, 0.15f, 3, 3000), tone(Wave::Noise, 2000, 400, 0, 0.2f, 0.4f, 2, 1500), tone(Wave::Sine, 70, 40, 0, 0.4f, 0.6f, 2)}, {}});
        {
            // Power 0 and an attack of about two samples keep the level even from end to end, so
            // it does not dip at the seam if the clip is looped.
            Preset travel{1.0f, {tone(Wave::Noise, 180, 180, 0, 1.0f, 0.25f, 0, 300)}, {}};
            travel.voices[0].attack = 0.0001f;
            add("travel", travel);
        }
        add("zone_0", {1.6f, {tone(Wave::Noise, 800, 300, 0, 1.6f, 0.3f, 1, 600)}, {}});
        add("zone_1", {1.6f, {tone(Wave::Noise, 500, 900, 0, 1.6f, 0.3f, 1, 700)}, {}});

        // Menus.
        add("click", {0.06f, {tone(Wave::Sine, 1400, 900, 0, 0.05f, 0.5f, 2)}, {}});
        add("tab", {0.09f, {tone(Wave::Triangle, 900, 1200, 0, 0.08f, 0.5f, 2)}, {}});
        add("select", {0.14f, {tone(Wave::Sine, 700, 1400, 0, 0.12f, 0.5f, 2)}, {}});
        add("pick", {0.07f, {tone(Wave::Square, 1800, 1600, 0, 0.04f, 0.18f, 3, 5000)}, {}});
        add("locked", {0.22f, {tone(Wave::Square, 180, 140, 0, 0.2f, 0.3f, 2, 900)}, {}});
        add("no_coins", {0.4f, {tone(Wave::Square, 220, 180, 0, 0.15f, 0.3f, 1.5f, 1200), tone(Wave::Square, 180, 140, 0.18f, 0.2f, 0.3f, 1.5f, 1200)}, {}});
        add("maxed", {0.45f, {tone(Wave::Triangle, 500, 500, 0, 0.15f, 0.4f, 2), tone(Wave::Triangle, 400, 400, 0.2f, 0.2f, 0.4f, 2)}, {}});
        {
            Preset coin{0.3f, {}, {}};
            note(coin, 1318.5f, 0, 0.08f, 0.4f);
            note(coin, 1975.5f, 0.06f, 0.24f, 0.4f);
            add("coin", coin);
        }
        {
            Preset coins{0.9f, {}, {}};
            // Climbs four pitches, 1318.5 to 1588.5 Hz, twice over. Notes start 0.1 s apart and
            // last 0.15 s, so neighbours overlap.
            for (int i = 0; i < 8; ++i) note(coins, 1318.5f + 90.0f * static_cast<float>(i % 4), 0.1f * static_cast<float>(i), 0.15f, 0.3f);
            add("coins", coins);
        }
        {
            Preset p{0.75f, {}, {}};
            const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
            for (int i = 0; i < 4; ++i) note(p, notes[i], 0.09f * static_cast<float>(i), 0.35f, 0.35f);
            add("power", p);
        }
        add("special_power", {0.7f, {tone(Wave::Noise, 500, 5000, 0, 0.6f, 0.35f, 1, 3000), tone(Wave::Saw, 200, 800, 0, 0.6f, 0.18f, 1.5f, 2500)}, {}});
        add("upgrade", {0.65f, {tone(Wave::Square, 300, 1200, 0, 0.5f, 0.2f, 1, 3000), tone(Wave::Sine, 600, 2400, 0.05f, 0.55f, 0.3f, 1.5f)}, {}});
        {
            Preset p{0.8f, {}, {}};
            note(p, 1046.5f, 0, 0.6f, 0.35f);
            note(p, 1568.0f, 0.08f, 0.7f, 0.3f);
            note(p, 2093.0f, 0.16f, 0.6f, 0.25f);
            add("unlock", p);
            add("gift", p);
        }
        {
            Preset p{1.0f, {}, {}};
            const float notes[] = {784.0f, 988.0f, 1175.0f, 1568.0f};
            for (int i = 0; i < 4; ++i) note(p, notes[i], 0.08f * static_cast<float>(i), 0.5f, 0.3f);
            add("reward", p);
        }
        {
            Preset win{1.4f, {}, {}};
            const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f, 784.0f, 1046.5f};
            const float when[] = {0, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f};
            for (int i = 0; i < 6; ++i) note(win, notes[i], when[i], i == 5 ? 0.65f : 0.3f, 0.35f);
            add("win", win);
        }
        {
            Preset lose{1.2f, {}, {}};
            const float notes[] = {392.0f, 370.0f, 349.2f, 261.6f};
            // The last note sinks by a tenth, from 261.6 to about 235 Hz, and is held longer. It
            // would end at 1.21 s, so the 1.2 s clip trims its last, nearly silent samples.
            for (int i = 0; i < 4; ++i) lose.voices.push_back(tone(Wave::Triangle, notes[i], notes[i] * (i == 3 ? 0.9f : 1.0f), 0.22f * static_cast<float>(i), i == 3 ? 0.55f : 0.24f, 0.4f, 1.5f));
            add("lose", lose);
        }

        // Voices: grunts, shouts, laughs, cheers.
        const float pitches[] = {180, 150, 210, 130, 240, 165};
        for (int i = 0; i < 6; ++i) {
            const float p = pitches[i];
            add("voice_" + std::to_string(i), {0.45f, {}, {{p * 1.2f, p * 0.9f, 0, 0.4f, 0.5f, 700.0f + 40.0f * static_cast<float>(i), 1200.0f + 90.0f * static_cast<float>(i)}}});
        }
        for (int i = 0; i < 3; ++i) {
            const float p = 200.0f + 30.0f * static_cast<float>(i);
            add("yell_" + std::to_string(i), {0.6f, {}, {{p, p * 1.3f, 0, 0.55f, 0.6f, 800, 1300}}});
            add("death_" + std::to_string(i), {0.6f, {}, {{p * 1.2f, p * 0.6f, 0, 0.55f, 0.5f, 600, 1000}}});
        }
        add("boss_on", {1.0f, {tone(Wave::Saw, 70, 55, 0, 1.0f, 0.2f, 1, 500)}, {{90, 70, 0.1f, 0.85f, 0.6f, 500, 900}}});
        add("boss_order", {0.7f, {}, {{120, 160, 0, 0.3f, 0.6f, 750, 1150}, {160, 110, 0.32f, 0.35f, 0.6f, 600, 1000}}});
        {
            Preset laugh{1.1f, {}, {}};
            // Four vowels of 0.2 s, 0.25 s apart, leave gaps of 0.05 s. Their starting pitches
            // fall from 110 to 92 Hz.
            for (int i = 0; i < 4; ++i) laugh.vowels.push_back({110.0f - 6.0f * static_cast<float>(i), 95, 0.25f * static_cast<float>(i), 0.2f, 0.6f, 750, 1150});
            add("boss_laugh", laugh);
        }
        add("hero_voice", {0.5f, {}, {{260, 320, 0, 0.45f, 0.5f, 800, 1500}}});
        {
            Preset cheer{1.1f, {}, {{240, 380, 0, 0.5f, 0.5f, 800, 1400}, {300, 420, 0.45f, 0.6f, 0.5f, 850, 1500}}};
            note(cheer, 1046.5f, 0.5f, 0.5f, 0.2f);
            add("hero_victory", cheer);
        }
        add("jump", {0.3f, {}, {{200, 280, 0, 0.25f, 0.5f, 650, 1100}}});
        add("parkour", {0.3f, {}, {{220, 260, 0, 0.25f, 0.5f, 700, 1250}}});
        add("attack", {0.4f, {}, {{170, 220, 0, 0.35f, 0.6f, 750, 1200}}});
        add("fall", {0.8f, {}, {{300, 120, 0, 0.75f, 0.5f, 650, 1000}}});
        add("oops", {0.45f, {}, {{260, 200, 0, 0.18f, 0.5f, 500, 900}, {230, 170, 0.2f, 0.22f, 0.5f, 450, 850}}});
        return t;
    }();
    return table;
}

AudioClipRef renderPreset(const std::string& name, const Preset& p) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    // The buffer must start at zero because both render functions add to it.
    clip->samples.assign(static_cast<std::size_t>(p.length * kRate), 0.0f);
    for (const Voice& v : p.voices) render(v, clip->samples);
    for (const Vowel& v : p.vowels) render(v, clip->samples);
    // Normalise to a common loudness ceiling and soft-clip, so no preset is much louder.
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    // Brings the peak to 0.8; a silent clip keeps a gain of 1 instead of dividing by 0. The curve
    // below then puts the loudest sample at tanh(0.96) / tanh(1.2), about 0.89, in every clip that
    // has sound.
    const float g = peak > 0 ? 0.8f / peak : 1.0f;
    for (float& s : clip->samples) s = std::tanh(s * g * 1.2f) / std::tanh(1.2f);
    return clip;
}

std::map<std::string, AudioClipRef, std::less<>>& cache() {
    static std::map<std::string, AudioClipRef, std::less<>> c;
    return c;
}

// Runs during static initialisation, so loading an AudioClip by name reaches this table without a
// setup call. The bool exists just to run the lambda.
[[maybe_unused]] const bool g_loaderSet = [] {
    ResourceLoader<AudioClip>::load = [](std::string_view name) { return SoundSynth::clip(name); };
    return true;
}();

// The background warm-up and what it made, taken into the cache by the first clip().
struct WarmUp {
    // Written by the task on its own thread; read it only after waiting for the task.
    std::vector<AudioClipRef> clips;
    BackgroundTask task; // last, so that at exit it is joined before the clips go
};

WarmUp& warmUpState() {
    static WarmUp w;
    return w;
}

// Every preset's clip, rendered over the machine's cores (each clip on its own: the presets are
// read-only once made, so the threads share nothing else).
std::vector<AudioClipRef> renderAll() {
    std::vector<std::pair<const std::string*, const Preset*>> list;
    for (const auto& [n, p] : presets()) list.emplace_back(&n, &p);
    // Sized before the threads start, so each one writes its own slot and the vector does not move
    // under them.
    std::vector<AudioClipRef> clips(list.size());
    parallelFor(static_cast<int>(list.size()), [&](int i) {
        const auto& [n, p] = list[static_cast<std::size_t>(i)];
        clips[static_cast<std::size_t>(i)] = renderPreset(*n, *p);
    });
    return clips;
}

void keepAll(std::vector<AudioClipRef>& clips) {
    // A name already cached keeps its clip, so references handed out earlier still match the
    // cache. The vector is cleared because its pointers may have been moved from.
    for (AudioClipRef& clip : clips) cache().emplace(clip->name, std::move(clip));
    clips.clear();
}

void finishWarmUp() {
    WarmUp& w = warmUpState();
    if (!w.task.pending()) return;
    // The wait must come before w.clips is touched, since the task assigns it when its rendering
    // is done. A caller may therefore block here until the whole table is rendered.
    w.task.wait();
    keepAll(w.clips);
}

} // namespace

AudioClipRef SoundSynth::clip(std::string_view name) {
    // Takes over a background warm-up first; otherwise the cache could look empty below and the
    // whole table would be rendered a second time.
    finishWarmUp();
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    // Checked before the warm-up, so an unknown name returns null without rendering the table.
    if (!presets().count(name)) return nullptr;
    // The first level reads the sound manager's list, nearly every preset: the first clip asked
    // for renders them all at once over the cores instead of one by one.
    if (c.empty()) {
        warmUp();
        if (auto it = c.find(name); it != c.end()) return it->second;
    }
    auto p = presets().find(name);
    AudioClipRef clip = renderPreset(p->first, p->second);
    c.emplace(p->first, clip);
    return clip;
}

bool SoundSynth::hasPreset(std::string_view name) { return presets().count(name) > 0; }

// Names come in the map's byte order, capitals before small letters, so "Wall_Hit_sound_1" is
// first.
std::vector<std::string> SoundSynth::presetNames() {
    std::vector<std::string> out;
    for (const auto& [n, p] : presets()) out.push_back(n);
    return out;
}

// Renders the whole table on every call, even with clips cached; keepAll then drops those whose
// names are already there.
void SoundSynth::warmUp() {
    finishWarmUp();
    std::vector<AudioClipRef> clips = renderAll();
    keepAll(clips);
}

void SoundSynth::warmUpInBackground() {
    WarmUp& w = warmUpState();
    // Does nothing while a warm-up is under way or once clips are cached, so that work is not
    // repeated.
    if (w.task.pending() || !cache().empty()) return;
    (void)presets(); // made here, so the thread only reads the table
    // The task may hold w by reference because it is a static that outlives this call. Its clips
    // reach the cache later, through finishWarmUp on the caller's thread.
    w.task = BackgroundTask([&w] { w.clips = renderAll(); });
}

const BackgroundTask& SoundSynth::warmUpTask() { return warmUpState().task; }

bool FieldCodec<AudioClipRef>::read(AudioClipRef& out, const Json& j, LoadContext& ctx) {
    // Cleared first, so a failed read leaves no clip instead of the previous one. Null and an
    // empty name both mean no clip and succeed.
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected an audio clip name, got " + json::describe(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return true;
    // Tested before asking for the clip, so that a misspelt name becomes a load error that quotes
    // it rather than a silent null.
    if (!SoundSynth::hasPreset(name)) return ctx.fail("no audio clip named \"" + name + "\"");
    out = SoundSynth::clip(name);
    return true;
}

} // namespace rr
