// The two background loops. Both are rendered into a circular buffer of exactly their length,
// so note tails and echoes run on into the start and the loop has no seam.
#include <cmath>
#include <vector>

#include "Synth.h"

namespace assetgen {

namespace {

using namespace synth;

// The tones are semitone steps: {0, 4, 7} is a major chord and {0, 3, 7} a minor one.
struct Chord {
    int root;                // midi note of the root in the bass octave
    std::vector<int> tones;  // offsets from the root
};

// The pitch drops from 150 to 45 Hz within the first 0.08 seconds, which turns a plain sine into a
// thump.
void drumKick(Track& t, double at, double gain) {
    play(t, {.start = at,
             .length = 0.18,
             .f0 = 150,
             .f1 = 45,
             .glide = 0.08,
             .wave = Wave::Sine,
             .gain = gain,
             .attack = 0.001,
             .decay = 0.12,
             .release = 0.05});
}

// Noise gives the rattle and a short falling tone at half the gain gives the body. Callers pass a
// different seed for each hit, so the hits do not share one noise pattern.
void drumSnare(Track& t, double at, double gain, uint32_t seed) {
    noiseBurst(t, at, 0.18, gain, 900, 8000, 0.001, 0.05, 0.1, seed);
    play(t, {.start = at,
             .length = 0.06,
             .f0 = 230,
             .f1 = 180,
             .wave = Wave::Triangle,
             .gain = gain * 0.5,
             .attack = 0.001,
             .decay = 0.04,
             .release = 0.03});
}

void hat(Track& t, double at, double gain, double pan, uint32_t seed) {
    noiseBurst(t, at, 0.05, gain, 7000, 16000, 0.0005, 0.012, pan, seed);
}

}  // namespace

// Places all voices by bar and beat, then adds the echo and finishes the level. The order matters:
// the echo works on what is already in the track.
Audio menuMusic() {
    // 96 beats a minute, eight bars: a gentle music-box tune over soft chords.
    const double beat = 60.0 / 96;
    // Exactly 32 beats of 0.625 seconds, which is 20 seconds. Rounding instead of truncating keeps
    // a tiny floating point error from costing a sample.
    Track t(2, size_t(std::lround(32 * beat * kRate)), true);
    const Chord chords[8] = {{48, {0, 4, 7}}, {45, {0, 3, 7}},    {41, {0, 4, 7}},
                             {43, {0, 4, 7}}, {48, {0, 4, 7}},    {45, {0, 3, 7}},
                             {50, {0, 3, 7}}, {43, {0, 4, 7, 10}}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double at = bar * 4 * beat;
        // The chord tones are spread across the stereo field at -0.5, 0 and 0.5; the fourth tone
        // of the last chord lands at 1.
        for (size_t i = 0; i < c.tones.size(); ++i)
            play(t, {.start = at,
                     .length = 4 * beat - 0.1,
                     .f0 = midiHz(c.root + 24 + c.tones[i]),
                     .wave = Wave::Triangle,
                     .gain = 0.07,
                     .attack = 0.35,
                     .decay = 1.5,
                     .sustain = 0.6,
                     .release = 0.4,
                     .pan = -0.5 + 0.5 * double(i)});
        // Bass on the first and third beat. Each note lasts 1.6 beats, so it ends before the next
        // one begins.
        for (int b : {0, 2})
            play(t, {.start = at + b * beat,
                     .length = beat * 1.6,
                     .f0 = midiHz(c.root),
                     .wave = Wave::Sine,
                     .gain = 0.32,
                     .attack = 0.01,
                     .decay = 0.5,
                     .sustain = 0.25,
                     .release = 0.2});
        for (int e = 0; e < 8; ++e) {  // arpeggio in eighths
            // Cycles through the chord and adds an octave from the fifth eighth on. With {0, 4, 7}
            // the steps are 0, 4, 7, 0, 16, 19, 12, 16; a chord of four tones simply climbs.
            const int tone = c.tones[size_t(e) % c.tones.size()] + (e >= 4 ? 12 : 0);
            bell(t, at + e * beat / 2, midiHz(c.root + 36 + tone), 0.6, 0.05, 2.0, 1.0,
                 e % 2 ? 0.4 : -0.4);
        }
        // Only the odd eighths, between the beats. The seed is different for each hit in the loop.
        for (int e = 1; e < 8; e += 2) hat(t, at + e * beat / 2, 0.035, 0.3, uint32_t(bar * 8 + e));
    }
    // Start and length are counted in beats from the beginning of the loop, and the note is a midi
    // number.
    struct M {
        double beat, length;
        int note;
    };
    const M melody[] = {
        {0, 1, 76},  {1, 1, 79},  {2, 1, 84},  {3, 1, 79},  {4, 2, 81},  {6, 1, 79},  {7, 1, 76},
        {8, 1, 77},  {9, 1, 81},  {10, 1, 84}, {11, 1, 81}, {12, 2, 83}, {14, 2, 86}, {16, 1, 88},
        {17, 1, 86}, {18, 1, 84}, {19, 1, 79}, {20, 1, 81}, {21, 1, 84}, {22, 2, 88}, {24, 1, 89},
        {25, 1, 88}, {26, 1, 86}, {27, 1, 81}, {28, 1, 83}, {29, 1, 86}, {30, 2, 79}};
    for (const M& m : melody) {
        // The bell is given 0.6 seconds more than the written length. The last note ends on beat
        // 32, so its tail wraps round into the first bar.
        bell(t, m.beat * beat, midiHz(m.note), m.length * beat + 0.6, 0.16, 3.5, 1.8, 0.1);
        play(t, {.start = m.beat * beat,
                 .length = m.length * beat * 0.8,
                 .f0 = midiHz(m.note),
                 .wave = Wave::Sine,
                 .gain = 0.06,
                 .attack = 0.02,
                 .decay = 0.4,
                 .sustain = 0.5,
                 .release = 0.15,
                 .vibratoHz = 5,
                 .vibratoDepth = 0.08,
                 .pan = 0.1});
    }
    echo(t, beat * 0.75, 0.45, 0.28, 4);
    return finish(t, -3.0, -18.0);
}

// Built like menuMusic, but faster and with a full drum part: 32 beats of 0.46875 seconds make 15
// seconds.
Audio gameMusic() {
    // 128 beats a minute, eight bars: bouncy bass, drums, off-beat chords and a chirpy lead.
    const double beat = 60.0 / 128, eighth = beat / 2;
    Track t(2, size_t(std::lround(32 * beat * kRate)), true);
    const Chord chords[8] = {{41, {0, 4, 7}}, {36, {0, 4, 7}}, {38, {0, 3, 7}}, {34, {0, 4, 7}},
                             {41, {0, 4, 7}}, {36, {0, 4, 7}}, {34, {0, 4, 7}}, {36, {0, 4, 7}}};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar];
        const double at = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) {
            // The bass jumps between the root and its octave, and the last eighth adds a fifth on
            // top: root 41 gives 41, 53, 41, 53 and so on, ending on 60.
            const int note = c.root + (e % 2 ? 12 : 0) + (e == 7 ? 7 : 0);
            play(t, {.start = at + e * eighth,
                     .length = eighth * 0.8,
                     .f0 = midiHz(note),
                     .wave = Wave::Square,
                     .gain = 0.16,
                     .attack = 0.003,
                     .decay = 0.12,
                     .sustain = 0.3,
                     .release = 0.03,
                     .harmonics = 8,
                     .brightness = 0.35});
            hat(t, at + e * eighth, e % 2 ? 0.05 : 0.03, e % 2 ? 0.35 : -0.35,
                uint32_t(100 + bar * 8 + e));
        }
        for (int b = 0; b < 4; ++b) {
            // Kick on the first and third beat, snare on the second and fourth.
            if (b % 2 == 0)
                drumKick(t, at + b * beat, 0.6);
            else
                drumSnare(t, at + b * beat, 0.22, uint32_t(bar * 4 + b));
            for (size_t i = 0; i < c.tones.size(); ++i)  // off-beat chord stabs
                play(t, {.start = at + b * beat + eighth,
                         .length = eighth * 0.5,
                         .f0 = midiHz(c.root + 24 + c.tones[i]),
                         .wave = Wave::Saw,
                         .gain = 0.05,
                         .attack = 0.003,
                         .decay = 0.08,
                         .sustain = 0.2,
                         .release = 0.04,
                         .harmonics = 10,
                         .pan = -0.4 + 0.4 * double(i),
                         .brightness = 0.5});
        }
        // An extra kick half a beat before the end leads back into the start of the loop.
        if (bar == 7) drumKick(t, at + 3.5 * beat, 0.45);
    }
    // One row for each bar and one column for each eighth; -1 means that no new note starts there.
    const int lead[8][8] = {{81, 84, 89, 84, 81, -1, 79, 81}, {79, -1, 76, 79, 84, -1, 79, 76},
                            {77, 81, 86, 81, 77, -1, 76, 77}, {74, 77, 82, -1, 81, -1, 79, -1},
                            {81, 84, 89, 84, 81, -1, 79, 81}, {79, -1, 76, 79, 84, -1, 86, 88},
                            {86, -1, 84, 82, 81, -1, 79, 77}, {76, -1, 79, -1, 84, -1, -1, -1}};
    for (int bar = 0; bar < 8; ++bar)
        for (int e = 0; e < 8; ++e) {
            const int n = lead[bar][e];
            if (n < 0) continue;
            // A following -1 lengthens the note, but to two eighths at most and not across the bar
            // line. In the last bar 84 is held for two eighths, and the remaining two are left to
            // its echo.
            int len = 1;
            while (e + len < 8 && lead[bar][e + len] < 0 && len < 2) ++len;
            const double at = bar * 4 * beat + e * eighth;
            play(t, {.start = at,
                     .length = len * eighth * 0.85,
                     .f0 = midiHz(n),
                     .wave = Wave::Square,
                     .gain = 0.09,
                     .attack = 0.004,
                     .decay = 0.2,
                     .sustain = 0.55,
                     .release = 0.05,
                     .vibratoHz = 6,
                     .vibratoDepth = 0.08,
                     .harmonics = 9,
                     .pan = 0.15,
                     .brightness = 0.6});
            // A quiet bell an octave higher doubles each lead note and gives it a bright start.
            bell(t, at, midiHz(n + 12), 0.35, 0.03, 2.0, 0.8, -0.2);
        }
    // Repeats three quarters of a beat apart fall between the beats, and run over the loop's end
    // into its start.
    echo(t, beat * 0.75, 0.35, 0.18, 3);
    return finish(t, -3.0, -17.0);
}

}  // namespace assetgen
