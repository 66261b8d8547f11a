// assetgen: a small synthesiser for the game's sounds and music: oscillators with glides,
// envelopes, filtered noise, formant voices, and circular rendering for seamless loops.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Writer.h"

namespace assetgen::synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

double midiHz(double note);

// Fixed-seed noise, so every build makes the same sound.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float next();
};

struct OnePole {  // low-pass; high-pass is the input minus it
    double a = 0, y = 0;
    OnePole(double cutoffHz);
    float low(float x);
    float high(float x) { return x - low(x); }
};

struct Biquad {  // band-pass with 0 dB peak
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void bandPass(double hz, double q);
    float run(float x);
};

// A note of one oscillator: frequency glides exponentially from f0 to f1; the amplitude follows
// an attack, then an exponential decay towards sustain, then a release.
struct Note {
    double start = 0, length = 0.2;  // seconds
    double f0 = 440, f1 = 0;         // f1 0: no glide
    double glide = 0;                // seconds of glide, 0: over the whole note
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.005, decay = 0.2, sustain = 0.0, release = 0.05;
    double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    int harmonics = 12;                      // for the band-limited square and saw
    double pan = 0;                          // -1 left .. 1 right (stereo buffers only)
    double brightness = 1;                   // harmonic roll-off: higher keeps more upper harmonics
};

// A mono or stereo buffer; with wrap set, notes that run past the end continue at the start, so
// the buffer loops without a seam.
struct Track {
    int channels;
    size_t frames;
    bool wrap;
    std::vector<float> data;
    Track(int channels, double seconds, bool wrap = false);
    Track(int channels, size_t frames, bool wrap);
    void add(size_t frame, float left, float right);
    void add(size_t frame, float mono) { add(frame, mono, mono); }
    size_t at(double seconds) const { return size_t(seconds * kRate + 0.5); }
};

void play(Track& t, const Note& n);
// FM bell: a sine carrier modulated by a sine at ratio × frequency, the index decaying.
void bell(Track& t, double start, double hz, double length, double gain, double ratio = 3.5,
          double index = 2.5, double pan = 0);
void noiseBurst(Track& t, double start, double length, double gain, double lowHz, double highHz,
                double attack, double decay, double pan = 0, uint32_t seed = 1);
// A vowel sung at a gliding pitch: pulse source through three formant filters.
struct Vowel {
    double f1, f2, f3;
};
void voice(Track& t, double start, double length, double pitch0, double pitch1, Vowel v0, Vowel v1,
           double gain);
// Circular feedback echo (keeps a loop seamless).
void echo(Track& t, double delaySeconds, double feedback, double mix, int taps = 5);

// Scales so the peak is at most peakDb and the loudness of its sounding part is about rmsDb.
Audio finish(const Track& t, double peakDb, double rmsDb);

}  // namespace assetgen::synth

namespace assetgen {
// The two background loops (stereo, seamless).
Audio menuMusic();
Audio gameMusic();
}  // namespace assetgen
