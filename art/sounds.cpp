// Synthesis of the music and the effects.
//
// Index: 1. oscillators and helpers  2. instruments  3. the music  4. effects  5. the clip cache
#include "art/sounds.h"

#include <future>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "art/cache.h"
#include "art/paint.h"

namespace art {

namespace {

// A float copy of the rate, so that i / kRate gives seconds as a fraction and not an integer
// division.
constexpr float kRate = float(eng::kSampleRate);
constexpr float kPi = 3.14159265f, kTau = 6.2831853f;

// ---------------------------------------------------------------------------------------------
// 1. Oscillators and helpers

// Sine by table: the music needs millions of samples at start-up.
struct SineTable {
  static constexpr int N = 4096;
  // One entry more than N, because the interpolation also reads the right-hand neighbour: phase
  // 0.9999 gives x = 4095.59, which blends v[4095] and v[4096].
  float v[N + 1];
  SineTable() {
    for (int i = 0; i <= N; ++i) v[i] = std::sin(kTau * i / N);
  }
  float operator()(float phase) const {  // phase in turns
    int whole = int(phase);
    // The cast truncates towards zero, so a negative phase needs one step further down: -0.25
    // gives whole = -1 and a wrapped phase of 0.75.
    if (phase < float(whole)) --whole;
    phase -= float(whole);
    float x = phase * N;
    int i = int(x);
    float f = x - i;
    return v[i] + (v[i + 1] - v[i]) * f;
  }
};
// Filled once during static initialisation and only read afterwards, so the music thread and the
// callers building effects share it without a lock.
const SineTable kSine;
const SineTable& sine() { return kSine; }

// Note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz. The argument is a float, so
// pitches between the semitones work too.
float midi_hz(float m) { return 440.f * std::pow(2.f, (m - 69.f) / 12.f); }

// White noise from a fixed seed.
struct Noise {
  // Xorshift state. Zero would stay zero for ever; the + 1 in the constructor turns seed 0 into
  // state 1.
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float operator()() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Reading the 32 bits as signed and dividing by 2^31 spreads the values over -1 to 1, centred
    // on zero.
    return float(int32_t(s)) / 2147483648.f;
  }
};

// One-pole low-pass.
struct LowPass {
  // y is the filter's memory, so each signal needs its own LowPass. With a = 0, before the first
  // set, the output stays at 0.
  float a = 0, y = 0;
  // Changes only the coefficient and leaves y alone, which lets the effects call it for every
  // sample to sweep the cutoff without a jump in the output.
  void set(float hz) { a = 1 - std::exp(-kTau * hz / kRate); }
  float operator()(float x) { return y += a * (x - y); }
};

int samples_of(float seconds) { return int(seconds * kRate); }

// Scales up as well as down, so the gains used while mixing matter only relative to each other. An
// empty or silent buffer returns early, before the division by m.
void normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m < 1e-9f) return;
  float g = peak / m;
  for (float& v : s) v *= g;
}

// Adds `src` into `dst` at `at`, wrapping round the end (for the music loop) or cutting (effects).
void mix_into(std::vector<float>& dst, const std::vector<float>& src, int at, float gain, bool wrap) {
  // `at` must not be negative, as only the upper end is checked. With wrap, n = 100, at = 90 and
  // 25 source samples, sample 10 lands on 0 and sample 24 on 14; the division also handles a
  // source longer than the whole loop.
  int n = int(dst.size());
  for (size_t i = 0; i < src.size(); ++i) {
    int j = at + int(i);
    if (j >= n) {
      if (!wrap) break;
      j -= n * (j / n);
    }
    dst[size_t(j)] += src[i] * gain;
  }
}

// ---------------------------------------------------------------------------------------------
// 2. Instruments

// Guqin: a plucked string (Karplus-Strong) with a warm, slow decay and a touch of body resonance.
std::vector<float> guqin(float midi, float seconds, uint32_t seed, float brightness = 0.5f) {
  float hz = midi_hz(midi);
  // The delay line holds one period of the note, rounded to whole samples, so the pitch is only as
  // exact as that rounding. The minimum of 2 keeps very high notes from shrinking the line to
  // nothing.
  int period = std::max(2, int(kRate / hz + 0.5f));
  std::vector<float> buf(static_cast<size_t>(period));
  Noise n(seed);
  LowPass lp;
  lp.set(800 + brightness * 2400);
  // The pluck is one period of noise, and its low-pass sets the tone: brightness 0.6 puts the
  // cutoff at 2240 Hz, 0.3 at 1520 Hz.
  for (auto& v : buf) v = lp(n()) * 1.4f;
  int len = samples_of(seconds);
  std::vector<float> out(static_cast<size_t>(len));
  // Loss per trip round the line: brightness 1 gives 0.9975 and 0 gives 0.9963, so duller strings
  // also die sooner. It must stay below 1 or the string would not fade.
  float decay = 0.9975f - 0.0012f * (1 - brightness);
  size_t idx = 0;
  float prev = 0;
  // The body falls to 1/e of its level in 0.8 s, from 0.25 to about 0.09, whatever the pitch of
  // the string.
  float body_env = 0.25f, body_fall = std::exp(-1.f / (kRate * 0.8f));
  float body_phase = 0, body_step = hz / kRate;
  for (int i = 0; i < len; ++i) {
    float cur = buf[idx];
    // Averaging neighbouring samples is a gentle low-pass inside the loop, so the high harmonics
    // fade before the fundamental, as on a real string. prev has to keep the value from before the
    // averaging.
    float next = 0.5f * (cur + prev) * decay;
    prev = cur;
    buf[idx] = next;
    if (++idx == buf.size()) idx = 0;
    // a soft touch of the finger at the start and a short fade at the end, so no note clicks
    float edge = i < 96 ? float(i) / 96.f : (i > len - 2000 ? float(len - i) / 2000.f : 1.f);
    // the wooden body: a soft fundamental sine under the string
    float body = sine()(body_phase) * body_env;
    body_phase += body_step;
    body_env *= body_fall;
    out[size_t(i)] = (cur + body) * edge;
  }
  return out;
}

// Bamboo flute: a breathy sine with a little second harmonic, slow attack and vibrato.
std::vector<float> flute(float midi, float seconds, uint32_t seed) {
  float hz = midi_hz(midi);
  // The result is a quarter of a second longer than asked for; the extra samples hold the release
  // after `hold`.
  int len = samples_of(seconds + 0.25f);
  std::vector<float> out(static_cast<size_t>(len));
  Noise n(seed);
  LowPass breath;
  breath.set(2400);
  float phase = 0;
  int hold = samples_of(seconds);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    float env = std::min(1.f, t / 0.12f);
    if (i > hold) env *= std::max(0.f, 1.f - float(i - hold) / (kRate * 0.25f));
    // The vibrato bends the pitch by 0.4 % either way, 5.2 times a second, and grows over the
    // first 0.4 s so that the note starts steady.
    float vib = 1 + 0.004f * sine()(5.2f * t) * std::min(1.f, t / 0.4f);
    // The phase is summed step by step because the frequency changes; computing it as frequency
    // times t would turn the vibrato into ever wider pitch swings as t grows.
    phase += hz * vib / kRate;
    float tone = sine()(phase) + 0.18f * sine()(phase * 2) + 0.05f * sine()(phase * 3);
    out[size_t(i)] = (tone * 0.8f + breath(n()) * 0.22f) * env;
  }
  return out;
}

// A small bell or wind chime: inharmonic partials with exponential decay.
std::vector<float> bell(float midi, float seconds, float decay = 0.6f) {
  float hz = midi_hz(midi);
  int len = samples_of(seconds);
  std::vector<float> out(static_cast<size_t>(len));
  static constexpr float kPartials[4][2] = {{1, 1}, {2.76f, 0.45f}, {5.4f, 0.25f}, {8.9f, 0.12f}};
  for (auto& p : kPartials) {
    // The decay time is divided by the partial's ratio: with decay 0.6 the fundamental takes 0.6 s
    // to fall to 1/e, the 5.4 partial about 0.11 s. The strike is bright and the ring is plain.
    float amp = p[1], fall = std::exp(-p[0] / (decay * kRate)), phase = 0, step = hz * p[0] / kRate;
    for (int i = 0; i < len; ++i) {
      out[size_t(i)] += amp * sine()(phase);
      phase += step;
      amp *= fall;
    }
  }
  // The ramp softens the strike; the min keeps the index inside clips shorter than 132 samples.
  for (int i = 0; i < std::min(len, 132); ++i) out[size_t(i)] *= float(i) / 132.f;
  return out;
}

// ---------------------------------------------------------------------------------------------
// 3. The music

// The gong mode on D: D E F# A B. Notes as MIDI numbers.
constexpr float D3 = 50, E3 = 52, Fs3 = 54, A3 = 57, B3 = 59, D4 = 62, E4 = 64, Fs4 = 66, A4 = 69, B4 = 71,
                D5 = 74, E5 = 76, Fs5 = 78, A5 = 81, B2 = 47, A2 = 45, D6 = 86;

// beat counts from the start of the loop (0 to 64), length is in beats and pitch is a MIDI number.
struct Note {
  float beat, length, pitch;
};

// The mix is treated as a ring of exactly 16 bars: 64 beats at 72 bpm, about 53.3 s. Every note is
// added with wrap, so a tail that runs past the end sounds over the beginning and the loop has no
// gap.
std::vector<float> make_music() {
  const float bpm = 72, beat = 60.f / bpm;
  const int bars = 16;
  const int len = samples_of(bars * 4 * beat);
  std::vector<float> mix(size_t(len), 0.f);
  // Turns a beat into a sample index; the modulus brings beat 64 back to the start.
  auto at = [&](float b) { return int(b * beat * kRate) % len; };

  // The tune: guqin for the first half, flute over the guqin in the second; the last bar leads home.
  static const Note kQin[] = {
      {0, 1, A4},    {1, .5f, B4},  {1.5f, .5f, A4}, {2, 1, Fs4},   {3, 1, E4},    {4, 2, D4},   {6, 1, E4},
      {7, 1, Fs4},   {8, 1.5f, A4}, {9.5f, .5f, B4}, {10, 1, D5},   {11, 1, B4},   {12, 3, A4},  {16, 1, Fs4},
      {17, 1, A4},   {18, 1, B4},   {19, .5f, A4},   {19.5f, .5f, Fs4}, {20, 2, E4}, {22, 1, D4},  {23, 1, E4},
      {24, 1, Fs4},  {25, .5f, E4}, {25.5f, .5f, D4}, {26, 1, B3},  {27, 1, D4},   {28, 3, A3},
  };
  static const Note kFlute[] = {
      {32, 2, D5},   {34, 1, E5},   {35, 1, Fs5},  {36, 3, A5},   {39, 1, Fs5},  {40, 1.5f, E5}, {41.5f, .5f, D5},
      {42, 1, B4},   {43, 1, D5},   {44, 4, E5},   {48, 1, Fs5},  {49, 1, E5},   {50, 1, D5},    {51, 1, B4},
      {52, 2, A4},   {54, 1, B4},   {55, 1, D5},   {56, 1, E5},   {57, .5f, D5}, {57.5f, .5f, B4}, {58, 1, A4},
      {59, 1, Fs4},  {60, 3.5f, D4},
  };
  // Roots of the bars for the guqin's accompaniment.
  static const float kRoot[bars] = {D3, D3, B2, A2, D3, B2, E3, A2, D3, B2, A2, A2, D3, B2, A2, D3};

  // One counter runs through all the loops below, so adding, removing or reordering a note changes
  // the noise of every seeded note after it.
  uint32_t seed = 1;
  for (const Note& n : kQin) {
    // The extra 1.8 s lets the string ring on under the following notes: a one-beat note lasts
    // 0.83 + 1.8 s.
    auto v = guqin(n.pitch, n.length * beat + 1.8f, seed++, 0.6f);
    mix_into(mix, v, at(n.beat), 0.42f, true);
  }
  for (const Note& n : kFlute) {
    // A one-beat note holds for 0.79 s and its release ends at 1.04 s, so it overlaps the next
    // note by about 0.2 s and the line sounds joined.
    auto v = flute(n.pitch, n.length * beat * 0.95f, seed++);
    mix_into(mix, v, at(n.beat), 0.16f, true);
    // the guqin answers the long flute notes an octave below
    if (n.length >= 2) mix_into(mix, guqin(n.pitch - 12, 2.2f, seed++, 0.4f), at(n.beat + 0.5f), 0.2f, true);
  }
  // Each bar has its root on the first beat, the fifth (+7) at 1.5 and the octave (+12) at 2.5:
  // the first bar plays D3, A3 and D4.
  for (int bar = 0; bar < bars; ++bar) {
    float b = bar * 4.f, r = kRoot[bar];
    mix_into(mix, guqin(r, 3.2f, seed++, 0.3f), at(b), 0.34f, true);
    mix_into(mix, guqin(r + 7, 2.2f, seed++, 0.35f), at(b + 1.5f), 0.2f, true);
    mix_into(mix, guqin(r + 12, 2.0f, seed++, 0.35f), at(b + 2.5f), 0.16f, true);
  }
  // wind chimes now and then
  static const float kChimes[][2] = {{14, D6}, {30, A5}, {46, D6}, {62, A5}};
  for (auto& c : kChimes) mix_into(mix, bell(c[1], 2.5f, 0.9f), at(c[0]), 0.05f, true);

  // A soft drone of D and A that breathes four times per loop; whole cycles, so it joins at the seam.
  const float cyc_d = std::round(midi_hz(D3) * len / kRate), cyc_a = std::round(midi_hz(A3) * len / kRate);
  for (int i = 0; i < len; ++i) {
    float t = float(i) / len;
    // Moves between 0.10 and 1.00, so the drone thins out but does not vanish.
    float swell = 0.55f + 0.45f * sine()(4 * t);
    // The third sine makes one cycle more per loop than the first, so the two drift apart and meet
    // again once per loop, and it still closes at the seam.
    float v = sine()(cyc_d * t) + 0.7f * sine()(cyc_a * t) + 0.3f * sine()((cyc_d + 1) * t);
    mix[size_t(i)] += v * 0.028f * swell;
  }

  // A little hall: feedback delays, primed with the last two seconds of the loop so that the tail of
  // the end lands on the start.
  {
    // The lengths share no common factor, so the three sets of echoes seldom fall together and
    // ring as one pitch. The feedback factors stay below 1 so that the echoes die away.
    static constexpr int kDelay[3] = {2011, 2939, 3889};
    static constexpr float kFeed[3] = {0.55f, 0.5f, 0.45f};
    const int prime = std::min(len, samples_of(2.f));
    std::vector<float> wet(static_cast<size_t>(len), 0.f);
    for (int k = 0; k < 3; ++k) {
      std::vector<float> line(static_cast<size_t>(kDelay[k]), 0.f);
      size_t p = 0;
      LowPass damp;
      damp.set(3000);
      // This pass writes nothing to wet; it only fills the line and the filter. p, line and damp
      // must carry over unchanged into the next pass.
      for (int i = len - prime; i < len; ++i) {
        float out = line[p];
        // The slot is read before it is overwritten, so out is the value from a full line length
        // ago. The filter sits in the feedback path, which makes each repeat darker than the one
        // before.
        line[p] = mix[size_t(i)] + damp(out) * kFeed[k];
        if (++p == line.size()) p = 0;
      }
      for (int i = 0; i < len; ++i) {
        float out = line[p];
        line[p] = mix[size_t(i)] + damp(out) * kFeed[k];
        if (++p == line.size()) p = 0;
        // Echoes collect apart from the mix, so all three lines are fed the dry sound. Adding them
        // to mix here would send the first line's echoes into the second and third.
        wet[size_t(i)] += out;
      }
    }
    for (int i = 0; i < len; ++i) mix[size_t(i)] += wet[size_t(i)] * 0.12f;
  }
  normalize(mix, 0.6f);
  return mix;
}

// ---------------------------------------------------------------------------------------------
// 4. Effects

std::vector<float> fx_place_tile() {
  int len = samples_of(0.14f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(11);
  LowPass lp;
  lp.set(900);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    // The pitch heard is the slope of the whole phase, 110 - 80 * t / 0.14, so it drops from 110
    // to 30 Hz, twice as far as the bracket suggests.
    float thump = sine()((110 - 40 * t / 0.14f) * t) * std::exp(-t * 30);
    float grit = lp(n()) * std::exp(-t * 45) * 1.6f;
    s[size_t(i)] = thump + grit;
  }
  return s;
}

std::vector<float> fx_place_unit() {
  std::vector<float> s(size_t(samples_of(0.9f)), 0.f);
  const float notes[3] = {A4, D5, Fs5};
  // The third bell starts at 0.14 s and would end at 0.94 s; without wrap its last 0.04 s is cut,
  // and the fade in synthesize smooths the cut.
  for (int k = 0; k < 3; ++k) mix_into(s, bell(notes[k], 0.8f, 0.5f), samples_of(0.07f * k), 0.5f, false);
  Noise n(12);
  LowPass lp;
  lp.set(6000);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    s[i] += lp(n()) * 0.05f * std::exp(-t * 6) * std::min(1.f, t / 0.05f);
  }
  return s;
}

std::vector<float> fx_hit() {
  int len = samples_of(0.16f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(13);
  LowPass lp;
  lp.set(2200);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    // The phase formula slides from 180 Hz down to 84 Hz at 0.16 s, as its slope is 180 - 600 * t.
    float body = sine()((180 - 300 * t) * t) * std::exp(-t * 28);
    float crack = lp(n()) * std::exp(-t * 60) * 1.4f;
    // tanh bends the peaks over instead of cutting them off, which thickens the hit while keeping
    // it within -1 to 1.
    s[size_t(i)] = std::tanh((body + crack) * 1.5f);
  }
  return s;
}

std::vector<float> fx_building_hit() {
  int len = samples_of(0.25f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(14);
  LowPass lp;
  lp.set(600);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    float knock = (sine()(140 * t) + 0.5f * sine()(320 * t)) * std::exp(-t * 22);
    s[size_t(i)] = knock + lp(n()) * std::exp(-t * 18) * 1.2f;
  }
  return s;
}

std::vector<float> fx_click() {
  int len = samples_of(0.05f);
  std::vector<float> s(static_cast<size_t>(len));
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    s[size_t(i)] = (sine()(1750 * t) + 0.4f * sine()(3100 * t)) * std::exp(-t * 110);
  }
  return s;
}

std::vector<float> fx_refuse() {
  int len = samples_of(0.28f);
  std::vector<float> s(static_cast<size_t>(len));
  LowPass lp;
  lp.set(1500);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    float hz = t < 0.13f ? 330 : 247;
    // The sign of the sine gives a square wave; the 1500 Hz low-pass then takes the edge off its
    // buzz.
    float sq = sine()(hz * t) > 0 ? 1.f : -1.f;
    float env = std::min(1.f, t / 0.01f) * (t < 0.13f ? 1.f : std::exp(-(t - 0.13f) * 10));
    // At 0.13 s the phase jumps from 42.9 turns (330 Hz) to 32.1 (247 Hz). This dip lowers the
    // level around the jump and separates the two notes.
    if (t > 0.12f && t < 0.14f) env *= 0.3f;
    s[size_t(i)] = lp(sq) * env;
  }
  return s;
}

std::vector<float> fx_breakthrough() {
  std::vector<float> s(size_t(samples_of(2.0f)), 0.f);
  const float notes[6] = {D4, E4, Fs4, A4, B4, D5};
  // The six bells start 0.09 s apart, an octave above the listed notes; the last ends at 1.75 s,
  // inside the 2 s clip.
  for (int k = 0; k < 6; ++k) mix_into(s, bell(notes[k] + 12, 1.3f, 0.7f), samples_of(0.09f * k), 0.35f, false);
  mix_into(s, guqin(D3, 2.0f, 21, 0.5f), 0, 0.5f, false);
  // a rising wash of air
  Noise n(22);
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    lp.set(400 + 4000 * std::min(1.f, t / 1.2f));
    // The wash rises for 0.6 s, holds until 0.8 s and then decays, while its cutoff climbs on to
    // 4400 Hz at 1.2 s.
    float env = std::min(1.f, t / 0.6f) * std::exp(-std::max(0.f, t - 0.8f) * 3);
    s[i] += lp(n()) * 0.22f * env;
  }
  return s;
}

std::vector<float> fx_death() {
  int len = samples_of(0.9f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(23);
  LowPass lp;
  lp.set(700);
  float phase = 0;
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    // Summed per sample, so the bracket is the real pitch here: 440 Hz falling to 170 Hz at the
    // end.
    phase += (440 - 300 * t) / kRate;
    float tone = sine()(phase) * std::exp(-t * 4) * 0.6f;
    s[size_t(i)] = tone + lp(n()) * std::exp(-t * 5) * 0.5f;
  }
  return s;
}

std::vector<float> fx_blast() {
  int len = samples_of(0.9f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(24);
  LowPass lp;
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    // The cutoff closes from 3120 Hz to about 153 Hz, turning the burst into a dull roar; the 120
    // is its floor.
    lp.set(3000 * std::exp(-t * 5) + 120);
    float boom = sine()((70 - 30 * t) * t) * std::exp(-t * 5);
    s[size_t(i)] = std::tanh((lp(n()) * 2.2f * std::exp(-t * 4.5f) + boom) * 1.4f);
  }
  return s;
}

std::vector<float> fx_thunder() {
  int len = samples_of(1.6f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(25);
  LowPass crack, rumble, rumble2;
  crack.set(5000);
  rumble.set(160);
  rumble2.set(90);
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    float c = crack(n()) * std::exp(-t * 25);
    // Two low-passes in series cut the highs more steeply than one. Little of the noise is left
    // after them, hence the gain of 9.
    float r = rumble2(rumble(n())) * 9.f * std::min(1.f, t / 0.05f) * std::exp(-t * 2.2f);
    float flutter = 0.7f + 0.3f * sine()(7 * t);
    s[size_t(i)] = std::tanh((c * 1.5f + r * flutter) * 1.2f);
  }
  return s;
}

std::vector<float> fx_pickup() {
  std::vector<float> s(size_t(samples_of(0.35f)), 0.f);
  mix_into(s, bell(B4 + 12, 0.3f, 0.25f), 0, 0.5f, false);
  mix_into(s, bell(E5 + 12, 0.3f, 0.3f), samples_of(0.07f), 0.5f, false);
  return s;
}

std::vector<float> fx_panel(bool open) {
  std::vector<float> s(size_t(samples_of(0.35f)), 0.f);
  Noise n(open ? 26u : 27u);
  LowPass lp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = i / kRate;
    // Opening sweeps the cutoff from 500 up to 3000 Hz in 0.2 s, closing sweeps it back down. Past
    // 0.2 s the clamp holds the end value.
    float sweep = open ? t / 0.2f : 1 - t / 0.2f;
    lp.set(500 + 2500 * std::clamp(sweep, 0.f, 1.f));
    // The half sine returns to zero at 0.2 s and the min keeps it there, so only the bell sounds
    // in the rest of the clip.
    s[i] = lp(n()) * 0.35f * std::sin(kPi * std::min(1.f, t / 0.2f));
  }
  mix_into(s, bell(open ? A5 : D5, 0.3f, 0.3f), samples_of(open ? 0.1f : 0.05f), 0.25f, false);
  return s;
}

std::vector<float> fx_cast() {
  int len = samples_of(0.45f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(28);
  LowPass lp;
  float phase = 0;
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    lp.set(600 + 5000 * t / 0.45f);
    phase += (500 + 900 * t) / kRate;
    // A half sine over the whole clip, so the swell starts and ends at zero.
    float env = std::sin(kPi * t / 0.45f);
    s[size_t(i)] = (lp(n()) * 0.6f + sine()(phase) * 0.25f) * env;
  }
  return s;
}

std::vector<float> fx_slash() {
  int len = samples_of(0.25f);
  std::vector<float> s(static_cast<size_t>(len));
  Noise n(29);
  LowPass lo, hi;
  for (int i = 0; i < len; ++i) {
    float t = i / kRate;
    float f = 1500 + 5000 * std::sin(kPi * t / 0.25f);
    lo.set(f);
    hi.set(f * 0.5f);
    // Both filters must get the same noise value: their difference leaves the band between f / 2
    // and f only because the shared low part cancels. The band rises to 6500 Hz at 0.125 s and
    // falls back.
    float x = n();
    float band = lo(x) - hi(x);
    s[size_t(i)] = band * 2.5f * std::sin(kPi * t / 0.25f) * std::exp(-t * 4);
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// 5. The clip cache

constexpr std::string_view kNames[] = {kMusic,         kSoundPlaceTile,    kSoundPlaceUnit, kSoundHit,
                                       kSoundBuildingHit, kSoundClick,     kSoundRefuse,    kSoundBreakthrough,
                                       kSoundDeath,   kSoundBlast,        kSoundThunder,   kSoundPickup,
                                       kSoundPanelOpen, kSoundPanelClose, kSoundCast,      kSoundSlash};

// loop is written on every path. A name that matches nothing yields an empty vector, which the
// steps at the end accept.
std::vector<float> synthesize(std::string_view n, bool& loop) {
  loop = false;
  if (n == kMusic) {
    // The music returns before the shared ending: make_music has set its level already, and a fade
    // to silence would be heard as a gap at each repeat.
    loop = true;
    return make_music();
  }
  std::vector<float> s;
  if (n == kSoundPlaceTile) s = fx_place_tile();
  else if (n == kSoundPlaceUnit) s = fx_place_unit();
  else if (n == kSoundHit) s = fx_hit();
  else if (n == kSoundBuildingHit) s = fx_building_hit();
  else if (n == kSoundClick) s = fx_click();
  else if (n == kSoundRefuse) s = fx_refuse();
  else if (n == kSoundBreakthrough) s = fx_breakthrough();
  else if (n == kSoundDeath) s = fx_death();
  else if (n == kSoundBlast) s = fx_blast();
  else if (n == kSoundThunder) s = fx_thunder();
  else if (n == kSoundPickup) s = fx_pickup();
  else if (n == kSoundPanelOpen) s = fx_panel(true);
  else if (n == kSoundPanelClose) s = fx_panel(false);
  else if (n == kSoundCast) s = fx_cast();
  else if (n == kSoundSlash) s = fx_slash();
  // Levels all effects to the same peak, whatever their own gains; it comes before the fade, which
  // can only lower samples.
  normalize(s, 0.85f);
  // every effect ends on silence, so a clip cut short or played back to back never clicks
  int fade = std::min<int>(int(s.size()), 256);
  // Counts back from the end: the last sample is multiplied by 0, the one before by 1/256. An
  // empty clip gives fade = 0 and skips the loop, so nothing is divided by zero.
  for (int i = 0; i < fade; ++i) s[s.size() - 1 - size_t(i)] *= float(i) / fade;
  return s;
}

}  // namespace

std::span<const std::string_view> sound_names() { return kNames; }

namespace {
// The music is long to make (a minute of samples): made once, on its own thread, the first time
// anything asks for it.
const std::shared_future<eng::SoundRef>& music_future() {
  // The language runs this initialiser once even when several threads arrive together. Keeping the
  // shared future in a static also means that a caller dropping its copy does not wait for the
  // thread, as dropping the last one from std::async would.
  static const std::shared_future<eng::SoundRef> f = std::async(std::launch::async, synthesize_music).share();
  return f;
}
}  // namespace

eng::SoundRef synthesize_music() {
  auto clip = std::make_shared<eng::SoundClip>();
  clip->name = std::string(kMusic);
  clip->samples = synthesize(kMusic, clip->loop);
  return eng::SoundRef(std::move(clip));
}

// Returns at once with a copy of the shared future; only get or wait on it blocks.
std::shared_future<eng::SoundRef> music_async() { return music_future(); }

eng::SoundRef sound(std::string_view name) {
  // Names are checked before the cache is touched, so an unknown one leaves no entry behind.
  bool known = std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
  if (!known) return nullptr;
  // Blocks until the music thread has finished; a caller that must not stall should use
  // music_async.
  if (name == kMusic) return music_future().get();
  static Cache<std::string, eng::SoundRef> cache;
  // The key is a copy of the text, so it does not depend on how long the caller's string lives.
  return cache.get(std::string(name), [&] {
    auto clip = std::make_shared<eng::SoundClip>();
    clip->name = std::string(name);
    clip->samples = synthesize(name, clip->loop);
    return eng::SoundRef(std::move(clip));
  });
}

// The returned clips are dropped on purpose: the calls are made for what they leave in the cache
// and in the music's future.
void build_all_sounds() {
  // The effects here; the music on its own thread, which nobody waits for until it is to play.
  for (std::string_view n : kNames)
    if (n == kMusic) music_async();
    else sound(n);
}

}  // namespace art
