/*
 * Renders notes, bells, noise and sung vowels into a float buffer and turns that buffer into
 * finished audio. Each generator computes one sample at a time, shapes it with an envelope and
 * mixes it in through Track::add(), which decides what happens past the end of the buffer. Layers
 * therefore simply add up, and levels may pass 1.0 while mixing. echo() works on whatever the
 * track holds when it is called, so it belongs after the notes it should repeat. finish() comes
 * last: it leaves the track unchanged and returns a scaled copy.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

double midiHz(double note) {
    // Note 69 is 440 Hz and 12 steps double it: 81 gives 880 Hz, 57 gives 220 Hz. Fractional notes
    // work too.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

float Noise::next() {
    // Relies on unsigned arithmetic wrapping at 32 bits. The constants fix the sequence, so
    // changing them changes every sound that uses noise.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in a generator of this kind. The remaining 24
    // bits divided by 2^23 give 0 up to just under 2, so the result lies in -1 up to just under 1.
    return float((state >> 8) / double(1 << 23) - 1.0);
}

OnePole::OnePole(double cutoffHz) {
    // The share of the distance to the input covered per sample: about 0.095 for a 700 Hz cutoff.
    a = 1.0 - std::exp(-2 * M_PI * cutoffHz / kRate);
}

float OnePole::low(float x) {
    // y carries over between calls, and high() goes through here as well, so one filter serves one
    // signal with one call per sample.
    y += a * (x - y);
    return float(y);
}

// Sets the coefficients only and keeps the past samples, so a filter can be retuned while it runs.
// They have no initial values, so this must come before the first run(). The pass band is about hz
// / q wide: 730 Hz at q 5 gives 146 Hz.
void Biquad::bandPass(double hz, double q) {
    const double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
}

float Biquad::run(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

// Adds half a frame before truncating, so a product that lands just below a whole number does not
// lose a frame: 0.09 s is 3969 frames.
Track::Track(int ch, double seconds, bool w) : Track(ch, size_t(seconds * kRate + 0.5), w) {}

Track::Track(int ch, size_t n, bool w) : channels(ch), frames(n), wrap(w), data(n * ch, 0.f) {}

void Track::add(size_t frame, float left, float right) {
    if (frame >= frames) {
        if (!wrap) return;
        frame %= frames;
    }
    if (channels == 1) {
        // Averages the sides, so a centred sound, whose two pan gains are both 1, keeps its level.
        data[frame] += 0.5f * (left + right);
    } else {
        data[frame * 2] += left;
        data[frame * 2 + 1] += right;
    }
}

namespace {

double waveAt(Wave w, double phase, double hz, int harmonics, double brightness) {
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * M_PI * phase);
        case Wave::Triangle: {
            const double p = phase - std::floor(phase);
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        }
        // Saw and square share this sum of sines; the square skips the even harmonics.
        default: {
            // Band-limited: harmonics fade out between 14 and 16 kHz, gradually, so a glide
            // that moves one across the limit does not click.
            double v = 0;
            for (int k = 1; k <= harmonics; ++k) {
                if (w == Wave::Square && k % 2 == 0) continue;
                // At 1000 Hz, harmonic 14 is still full, 15 is at half and 16 is silent. Higher
                // ones would be silent too, so the loop can stop there.
                const double fade = std::clamp((16000 - k * hz) / 2000, 0.0, 1.0);
                if (fade <= 0) break;
                // Brightness 1 gives 1/k and 0.5 gives 1/k². The floor of 0.2 avoids a division by
                // zero and limits the roll-off to k^-5.
                const double roll = std::pow(double(k), -1.0 / std::max(0.2, brightness));
                v += fade * roll * std::sin(2 * M_PI * phase * k);
            }
            return v * (w == Wave::Square ? 0.9 : 0.6);
        }
    }
}

void panGains(double pan, float& l, float& r) {
    // Maps -1..1 to a quarter circle, so the squares of the two gains always add up to 2: centre
    // is 1 and 1, hard left is 1.41 and 0.
    const double a = (pan + 1) * M_PI / 4;
    l = float(std::cos(a) * M_SQRT2);
    r = float(std::sin(a) * M_SQRT2);
}

}  // namespace

void play(Track& t, const Note& n) {
    const size_t first = t.at(n.start);
    const size_t count = size_t((n.length + n.release) * kRate);
    const double glide = n.glide > 0 ? n.glide : n.length;
    float pl, pr;
    panGains(n.pan, pl, pr);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s = double(i) / kRate;
        double hz = n.f0;
        if (n.f1 > 0) hz = n.f0 * std::pow(n.f1 / n.f0, std::min(1.0, s / glide));
        if (n.vibratoDepth > 0)
            hz *= std::pow(2.0, n.vibratoDepth / 12 * std::sin(2 * M_PI * n.vibratoHz * s) *
                                    std::min(1.0, s / 0.15));
        // Adding up the phase keeps the wave continuous while the pitch moves. Computing it as hz
        // * s would make it jump with every change of hz.
        phase += hz / kRate;
        double env;
        if (s < n.attack)
            env = s / n.attack;
        else
            env = n.sustain + (1 - n.sustain) * std::exp(-(s - n.attack) / std::max(1e-4, n.decay));
        // The release is a straight line down from whatever level the decay has reached at
        // n.length, which is why count includes the release time.
        if (s > n.length) env *= std::max(0.0, 1 - (s - n.length) / std::max(1e-4, n.release));
        const float v = float(waveAt(n.wave, phase, hz, n.harmonics, n.brightness) * env * n.gain);
        t.add(first + i, v * pl, v * pr);
    }
}

void bell(Track& t, double start, double hz, double length, double gain, double ratio, double index,
          double pan) {
    const size_t first = t.at(start), count = size_t(length * kRate);
    float pl, pr;
    panGains(pan, pl, pr);
    for (size_t i = 0; i < count; ++i) {
        const double s = double(i) / kRate;
        // A 2 ms rise avoids a click, and the decay reaches about 2% at the end. The modulation
        // below decays faster, so the tone grows purer as it fades.
        const double env = std::min(1.0, s / 0.002) * std::exp(-s * 4.0 / length);
        const double mod =
            index * std::exp(-s * 6.0 / length) * std::sin(2 * M_PI * hz * ratio * s);
        const float v = float(std::sin(2 * M_PI * hz * s + mod) * env * gain);
        t.add(first + i, v * pl, v * pr);
    }
}

void noiseBurst(Track& t, double start, double length, double gain, double lowHz, double highHz,
                double attack, double decay, double pan, uint32_t seed) {
    // The multiplication spreads neighbouring seeds far apart; equal seeds repeat the same noise.
    Noise noise{seed * 2654435761u + 12345u};
    OnePole lp(highHz), hp(lowHz);
    float pl, pr;
    panGains(pan, pl, pr);
    const size_t first = t.at(start), count = size_t(length * kRate);
    for (size_t i = 0; i < count; ++i) {
        const double s = double(i) / kRate;
        double env = s < attack ? s / attack : std::exp(-(s - attack) / decay);
        env *= std::min(1.0, (length - s) / 0.01);
        const float v = hp.high(lp.low(noise.next())) * float(env * gain);
        t.add(first + i, v * pl, v * pr);
    }
}

void voice(Track& t, double start, double length, double pitch0, double pitch1, Vowel v0, Vowel v1,
           double gain) {
    const size_t first = t.at(start), count = size_t(length * kRate);
    Biquad f[3];
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s = double(i) / kRate, k = s / length;
        const double hz =
            pitch0 * std::pow(pitch1 / pitch0, k) * (1 + 0.012 * std::sin(2 * M_PI * 5.5 * s));
        phase += hz / kRate;
        // glottal-like source: harmonics falling at 12 dB per octave
        double src = 0;
        // Adds harmonics below 5 kHz: at 300 Hz that is 16 of them, the last at 4800 Hz faded to
        // 0.2.
        for (int h = 1; h * hz < 5000; ++h) {
            const double fade = std::min(1.0, (5000 - h * hz) / 1000);  // no click as one leaves
            src += fade * std::sin(2 * M_PI * phase * h) / (h * 0.7 + 0.3);
        }
        // Retuning every 64 samples, about 1.5 ms, saves work and is fine enough for a slide.
        // Sample 0 is included, so the filters are set before their first run(). The curve e
        // starts and ends slowly: a quarter of the way in, it is only 0.16.
        if (i % 64 == 0) {
            const double e = k * k * (3 - 2 * k);
            f[0].bandPass(v0.f1 + (v1.f1 - v0.f1) * e, 5);
            f[1].bandPass(v0.f2 + (v1.f2 - v0.f2) * e, 7);
            f[2].bandPass(v0.f3 + (v1.f3 - v0.f3) * e, 9);
        }
        const double out =
            f[0].run(float(src)) + 0.6 * f[1].run(float(src)) + 0.25 * f[2].run(float(src));
        const double env = std::min(1.0, s / 0.03) * std::min(1.0, (length - s) / 0.08);
        t.add(first + i, float(out * env * gain));
    }
}

void echo(Track& t, double delaySeconds, double feedback, double mix, int taps) {
    const size_t d = size_t(delaySeconds * kRate);
    // The taps read this copy. Reading t.data would pick up echoes already added and repeat them
    // again.
    const std::vector<float> dry = t.data;
    const size_t n = t.frames;
    for (int k = 1; k <= taps; ++k) {
        const float g = float(mix * std::pow(feedback, k - 1));
        for (size_t i = 0; i < n; ++i) {
            const size_t shift = d * k;
            if (!t.wrap && i < shift) continue;
            // Adds enough whole laps to keep the unsigned sum from going below zero: with n = 100,
            // shift = 250 and i = 10 it is 10 + 300 - 250 = 60.
            const size_t j = (i + n * (shift / n + 1) - shift) % n;
            for (int c = 0; c < t.channels; ++c) {
                // alternate sides on a stereo track for a gentle ping-pong
                const int src = t.channels == 2 && k % 2 ? 1 - c : c;
                t.data[i * t.channels + c] += g * dry[j * t.channels + src];
            }
        }
    }
}

Audio finish(const Track& t, double peakDb, double rmsDb) {
    double peak = 0;
    for (float v : t.data) peak = std::max(peak, double(std::fabs(v)));
    // loudness of the part that sounds: 10 ms windows within 30 dB of the loudest one
    const size_t win = kRate / 100 * t.channels;
    std::vector<double> energy;
    for (size_t i = 0; i + win <= t.data.size(); i += win) {
        double e = 0;
        for (size_t j = i; j < i + win; ++j) e += double(t.data[j]) * t.data[j];
        energy.push_back(e / win);
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    double sum = 0;
    size_t used = 0;
    for (double e : energy)
        if (e > loudest * 1e-3) {
            sum += e;
            ++used;
        }
    const double rms = used ? std::sqrt(sum / used) : 0;
    double gain = peak > 0 ? std::pow(10, peakDb / 20) / peak : 1;
    // The smaller gain wins, so the peak limit holds even if the sound stays quieter than rmsDb.
    // For -1 and -15 dB, a peak of 0.9 with an rms of 0.05 allows 0.99 and 3.56, so 0.99 is used.
    // Silence keeps a gain of 1.
    if (rms > 0) gain = std::min(gain, std::pow(10, rmsDb / 20) / rms);
    Audio a;
    a.channels = t.channels;
    a.rate = kRate;
    a.samples.resize(t.data.size());
    for (size_t i = 0; i < t.data.size(); ++i) a.samples[i] = float(t.data[i] * gain);
    // no click at either end of a one-shot
    if (!t.wrap) {
        const size_t fade = std::min<size_t>(a.frames(), kRate / 200);
        for (size_t i = 0; i < fade; ++i)
            for (int c = 0; c < a.channels; ++c)
                a.samples[(a.frames() - 1 - i) * a.channels + c] *= float(i) / fade;
    }
    return a;
}

}  // namespace assetgen::synth
