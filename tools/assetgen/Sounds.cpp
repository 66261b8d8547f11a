// The sound effects, one file per sound id, all mono and brought to about the same loudness.
#include <cmath>

#include "Assets.h"
#include "Synth.h"

namespace assetgen {

namespace {

using namespace synth;

// Every effect lands at about this loudness, with this much headroom.
constexpr double kPeakDb = -1.0, kRmsDb = -15.0;

// Three layers start together and are over within 70 ms: a falling sine for the body, a quieter
// falling triangle above it, and a short tick of noise. No glide is set, so play() spreads each
// fall over the note's whole length. The gains only set the balance between the layers, because
// finish() rescales the sum.
Audio click() {
    Track t(1, 0.09);
    play(t, {.start = 0,
             .length = 0.05,
             .f0 = 1500,
             .f1 = 700,
             .wave = Wave::Sine,
             .gain = 0.8,
             .attack = 0.001,
             .decay = 0.018,
             .release = 0.02});
    play(t, {.start = 0,
             .length = 0.03,
             .f0 = 3000,
             .f1 = 2200,
             .wave = Wave::Triangle,
             .gain = 0.25,
             .attack = 0.0005,
             .decay = 0.008,
             .release = 0.01});
    // noiseBurst() fades out its last 10 ms, so this 12 ms burst is already closing after 2 ms.
    noiseBurst(t, 0, 0.012, 0.3, 2000, 9000, 0.0005, 0.003);
    return finish(t, kPeakDb, kRmsDb);
}

Audio pop() {
    // a bubble: a quick upward chirp with a wet tail
    Track t(1, 0.16);
    // The glide is shorter than the note: the pitch climbs by equal ratios, passes 560 Hz at 25
    // ms, reaches 980 Hz at 50 ms and holds there through the release.
    play(t, {.start = 0,
             .length = 0.07,
             .f0 = 320,
             .f1 = 980,
             .glide = 0.05,
             .wave = Wave::Sine,
             .gain = 0.9,
             .attack = 0.002,
             .decay = 0.045,
             .release = 0.04});
    play(t, {.start = 0.012,
             .length = 0.05,
             .f0 = 900,
             .f1 = 1800,
             .glide = 0.04,
             .wave = Wave::Sine,
             .gain = 0.3,
             .attack = 0.002,
             .decay = 0.03,
             .release = 0.03});
    // The last two arguments are pan and seed. Seed 2 gives a different noise sequence from the
    // default seed 1 that click() uses.
    noiseBurst(t, 0, 0.01, 0.35, 1500, 7000, 0.0005, 0.003, 0, 2);
    return finish(t, kPeakDb, kRmsDb);
}

Audio boom() {
    // bomb and hammer: a crack, then a low thump that rolls away
    Track t(1, 1.1);
    // The crack and the rumble below take different seeds, so the two layers do not run on the
    // same noise where they overlap.
    noiseBurst(t, 0, 0.05, 0.9, 800, 9000, 0.001, 0.012, 0, 3);
    // Falls by equal ratios, so it is near 73 Hz halfway through the glide. The layers may add up
    // to more than 1.0 in the float track; finish() scales the peak back down.
    play(t, {.start = 0,
             .length = 0.6,
             .f0 = 140,
             .f1 = 38,
             .glide = 0.45,
             .wave = Wave::Sine,
             .gain = 1.0,
             .attack = 0.003,
             .decay = 0.28,
             .release = 0.2});
    // Ends at 1.055 s, just inside the 1.1 s track. A longer rumble needs a longer track, because
    // Track::add() drops frames past the end.
    noiseBurst(t, 0.005, 1.05, 0.8, 30, 700, 0.01, 0.3, 0, 4);
    play(t, {.start = 0,
             .length = 0.25,
             .f0 = 70,
             .f1 = 45,
             .wave = Wave::Triangle,
             .gain = 0.5,
             .attack = 0.002,
             .decay = 0.15,
             .release = 0.1});
    return finish(t, kPeakDb, kRmsDb);
}

Audio miss() {
    // a dull wooden "bonk" that falls: nothing popped
    Track t(1, 0.32);
    // A square uses odd harmonics only, so harmonics = 5 means partials 1, 3 and 5. Brightness 0.5
    // weights them 1, 1/9 and 1/25, which makes the tone dull.
    play(t, {.start = 0,
             .length = 0.12,
             .f0 = 420,
             .f1 = 330,
             .wave = Wave::Square,
             .gain = 0.35,
             .attack = 0.002,
             .decay = 0.06,
             .release = 0.05,
             .harmonics = 5,
             .brightness = 0.5});
    // Enters while the first knock is still sounding, since that one lasts until 0.17 s with its
    // release, so there is no gap between them. The track stops at 0.32 s, just before this
    // release would end, and finish() fades that edge to zero.
    play(t, {.start = 0.11,
             .length = 0.16,
             .f0 = 300,
             .f1 = 220,
             .wave = Wave::Square,
             .gain = 0.35,
             .attack = 0.002,
             .decay = 0.09,
             .release = 0.06,
             .harmonics = 5,
             .brightness = 0.5});
    return finish(t, kPeakDb, kRmsDb);
}

// Centre frequencies in Hz for the three band-pass filters in voice(), lowest first. A voice given
// two different vowels slides each filter from the first set to the second.
const Vowel kA{730, 1090, 2440}, kO{450, 800, 2830}, kU{330, 870, 2240}, kUh{640, 1190, 2390};

Audio voiceOh() {  // "oh?" rising
    Track t(1, 0.45);
    // The same vowel at both ends keeps the filters still, so only the pitch moves: 300 to 420 Hz,
    // about 355 Hz halfway.
    voice(t, 0.02, 0.38, 300, 420, kO, kO, 0.5);
    return finish(t, kPeakDb, kRmsDb);
}

Audio voiceUhOh() {  // "uh-oh"
    Track t(1, 0.6);
    voice(t, 0.02, 0.17, 420, 440, kUh, kUh, 0.5);
    // The first syllable ends at 0.19 s, which leaves 50 ms of silence before this one. Here the
    // vowel closes from kO to kU while the pitch falls.
    voice(t, 0.24, 0.32, 330, 280, kO, kU, 0.5);
    return finish(t, kPeakDb, kRmsDb);
}

Audio voiceAww() {  // "aww" falling
    Track t(1, 0.7);
    // Pitch and vowel move together: halfway through, the pitch is about 316 Hz and the first
    // filter sits at 530 Hz, midway between 730 and 330.
    voice(t, 0.02, 0.62, 400, 250, kA, kU, 0.5);
    return finish(t, kPeakDb, kRmsDb);
}

// A sad trombone: three steps down and a long wobbling last note.
Audio lostTrombone() {
    Track t(1, 2.3);
    const double notes[] = {62, 61, 60};
    // Each note takes 0.3 s plus 0.06 s of release, exactly the 0.36 s step, so the notes follow
    // one another without overlap. With f1 left at 0 the pitch stays steady.
    for (int i = 0; i < 3; ++i)
        play(t, {.start = i * 0.36,
                 .length = 0.3,
                 .f0 = midiHz(notes[i]),
                 .wave = Wave::Saw,
                 .gain = 0.4,
                 .attack = 0.03,
                 .decay = 0.4,
                 .sustain = 0.6,
                 .release = 0.06,
                 .harmonics = 10,
                 .brightness = 0.45});
    // Starts at 1.08 s, which is 3 * 0.36, so it falls on the next step; change both together. It
    // sags one semitone over its second, with a vibrato of half a semitone either way on top.
    play(t, {.start = 1.08,
             .length = 1.0,
             .f0 = midiHz(59),
             .f1 = midiHz(58),
             .wave = Wave::Saw,
             .gain = 0.42,
             .attack = 0.04,
             .decay = 0.8,
             .sustain = 0.5,
             .release = 0.15,
             .vibratoHz = 6,
             .vibratoDepth = 0.5,
             .harmonics = 10,
             .brightness = 0.45});
    return finish(t, kPeakDb, kRmsDb);
}

// A music box running down: a falling minor arpeggio that slows.
Audio lostMusicBox() {
    Track t(1, 2.2);
    const double notes[] = {76, 72, 69, 64, 60};
    double at = 0;
    for (int i = 0; i < 5; ++i) {
        bell(t, at, midiHz(notes[i]), 1.0, 0.35, 3.0, 1.4);
        // The gap grows by 0.06 s each time (0.16, 0.22, 0.28, 0.34), so the bells start at 0,
        // 0.16, 0.38, 0.66 and 1.00 s. After the loop, at is 1.40 s.
        at += 0.16 + i * 0.06;
    }
    // The closing pair, an octave apart, starts at 1.45 s and is cut where the track ends at 2.2
    // s. The bells have decayed to under a tenth by then, and the end fade in finish() removes the
    // step.
    bell(t, at + 0.05, midiHz(57), 1.1, 0.3, 3.0, 1.2);
    bell(t, at + 0.05, midiHz(45), 1.1, 0.25, 2.0, 0.8);
    return finish(t, kPeakDb, kRmsDb);
}

// The wand: a glittering run up a major scale with a shimmer of high noise.
Audio magic() {
    Track t(1, 1.6);
    const double scale[] = {72, 76, 79, 83, 84, 88, 91, 96};
    // Each bell rings for 0.8 s but the next starts after 0.07 s, so all eight overlap. The last
    // starts at 0.49 s and ends at 1.29 s.
    for (int i = 0; i < 8; ++i) bell(t, i * 0.07, midiHz(scale[i]), 0.8, 0.22, 4.0, 1.5);
    // The 0.3 s attack makes the noise swell in behind the bells instead of striking with them.
    noiseBurst(t, 0.05, 1.3, 0.12, 6000, 14000, 0.3, 0.4, 0, 5);
    // Climbs one octave in 0.6 s, then holds the top note until its release ends at 1.4 s.
    play(t, {.start = 0,
             .length = 1.0,
             .f0 = midiHz(60),
             .f1 = midiHz(72),
             .glide = 0.6,
             .wave = Wave::Triangle,
             .gain = 0.15,
             .attack = 0.2,
             .decay = 0.6,
             .sustain = 0.4,
             .release = 0.4});
    return finish(t, kPeakDb, kRmsDb);
}

// Ready-go: a rising "ready" while the sign swings in, then a bright "go" chord as it swings out.
Audio readyGo() {
    Track t(1, 1.5);
    play(t, {.start = 0.0,
             .length = 0.18,
             .f0 = midiHz(72),
             .wave = Wave::Square,
             .gain = 0.25,
             .attack = 0.005,
             .decay = 0.2,
             .sustain = 0.5,
             .release = 0.05,
             .harmonics = 7,
             .brightness = 0.6});
    play(t, {.start = 0.4,
             .length = 0.18,
             .f0 = midiHz(72),
             .wave = Wave::Square,
             .gain = 0.25,
             .attack = 0.005,
             .decay = 0.2,
             .sustain = 0.5,
             .release = 0.05,
             .harmonics = 7,
             .brightness = 0.6});
    // The chord falls on the same 0.4 s beat as the two notes before it. Its three notes add up in
    // the track, so each has a lower gain than a single note above.
    for (double n : {84.0, 88.0, 91.0})
        play(t, {.start = 0.8,
                 .length = 0.45,
                 .f0 = midiHz(n),
                 .wave = Wave::Square,
                 .gain = 0.18,
                 .attack = 0.005,
                 .decay = 0.4,
                 .sustain = 0.4,
                 .release = 0.2,
                 .harmonics = 7,
                 .brightness = 0.6});
    bell(t, 0.8, midiHz(96), 0.6, 0.2);
    return finish(t, kPeakDb, kRmsDb);
}

// The level is won: a brass-like fanfare up the major chord, ending on a ringing chord.
Audio fanfare() {
    Track t(1, 2.6);
    const double run[] = {67, 72, 76, 79};
    // Starts 0.13 s apart, and the last note sounds until 0.56 s, so it just overlaps the chord at
    // 0.55 s and the run leads into it without a hole.
    for (int i = 0; i < 4; ++i)
        play(t, {.start = i * 0.13,
                 .length = 0.12,
                 .f0 = midiHz(run[i]),
                 .wave = Wave::Saw,
                 .gain = 0.3,
                 .attack = 0.01,
                 .decay = 0.2,
                 .sustain = 0.6,
                 .release = 0.05,
                 .harmonics = 14,
                 .brightness = 0.6});
    for (double n : {72.0, 76.0, 79.0, 84.0})
        play(t, {.start = 0.55,
                 .length = 1.2,
                 .f0 = midiHz(n),
                 .wave = Wave::Saw,
                 .gain = 0.2,
                 .attack = 0.02,
                 .decay = 0.9,
                 .sustain = 0.5,
                 .release = 0.6,
                 .vibratoHz = 5,
                 .vibratoDepth = 0.1,
                 .harmonics = 14,
                 .brightness = 0.6});
    // The remainder repeats a three-note pattern twice. The last bell starts at 1.0 s and ends at
    // 1.9 s, while the chord still sounds.
    for (int i = 0; i < 6; ++i) bell(t, 0.55 + i * 0.09, midiHz(84 + (i % 3) * 4), 0.9, 0.12);
    // The bass ends at 2.35 s, the same moment as the chord: 1.3 + 0.5 s here, 1.2 + 0.6 s there.
    play(t, {.start = 0.55,
             .length = 1.3,
             .f0 = midiHz(48),
             .wave = Wave::Triangle,
             .gain = 0.3,
             .attack = 0.01,
             .decay = 1.0,
             .sustain = 0.4,
             .release = 0.5});
    return finish(t, kPeakDb, kRmsDb);
}

}  // namespace

// Appends to out and leaves what it already holds. Each entry carries the generator function
// itself, not its result, so no audio is rendered here. The generators are local to this source
// except the two music loops, so a new effect must be listed here to be reachable. Ids have gaps,
// so an entry's position in the list is not its id.
void addSounds(std::vector<Sound>& out) {
    // One file per id, so the sound table can never make two ids share what they play.
    out.push_back({1, "music_menu", "sounds/music_menu.wav", "menu music, loops", menuMusic});
    out.push_back({2, "music_game", "sounds/music_game.wav", "game music, loops", gameMusic});
    out.push_back({3, "click", "sounds/click.wav", "button click", click});
    out.push_back({4, "bomb", "sounds/bomb.wav", "bomb and hammer skill", boom});
    out.push_back({8, "miss", "sounds/miss.wav", "a tap that pops nothing", miss});
    out.push_back({9, "lost_1", "sounds/lost_1.wav", "level lost, first jingle", lostTrombone});
    out.push_back({10, "lost_2", "sounds/lost_2.wav", "level lost, second jingle", lostMusicBox});
    out.push_back({12, "magic", "sounds/magic.wav", "magic wand skill", magic});
    out.push_back({13, "miss_voice_1", "sounds/miss_voice_1.wav", "voice after a miss", voiceOh});
    out.push_back({14, "miss_voice_2", "sounds/miss_voice_2.wav", "voice after a miss", voiceUhOh});
    out.push_back({15, "miss_voice_3", "sounds/miss_voice_3.wav", "voice after a miss", voiceAww});
    out.push_back({16, "pop", "sounds/pop.wav", "one piece pops", pop});
    out.push_back({17, "ready_go", "sounds/ready_go.wav", "ready-go sign", readyGo});
    out.push_back({21, "win", "sounds/win.wav", "level won", fanfare});
}

}  // namespace assetgen
