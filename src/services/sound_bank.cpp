#include "services/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace sparkhollow::services {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

constexpr std::array<std::string_view, 7> Names = {"turn",  "win",    "start", "swipe",
                                                   "coins", "button", "hint"};

double Decibels(double db) { return std::pow(10.0, db / 20.0); }

// The frequency of a MIDI note number (69 is the A at 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---------------------------------------------------------------------------------------------
// Building blocks

// Samples in the making, at their own rate.
struct Signal {
  Signal(double seconds, int sampleRate)
      : rate(sampleRate), samples(static_cast<std::size_t>(std::lround(seconds * sampleRate))) {}

  // The sample index at a time in seconds.
  std::size_t At(double seconds) const {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate));
  }

  int rate;
  std::vector<float> samples;
};

// A tiny xorshift generator: the noise must be the same on every run and every platform.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}

  // A value in [-1, 1).
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One sine partial: a linear attack, an exponential decay from the onset and a linear release
// that brings it to silence exactly at its end.
struct Tone {
  double start = 0.0;  // seconds from the start of the signal
  double frequency = 440.0;
  double amplitude = 1.0;
  double attack = 0.005;  // seconds
  double decay = 1.0;     // seconds for the level to fall to 1/e
  double length = 1.0;    // seconds from the onset to silence
  double release = 0.02;  // seconds, the last part of the length
  double glideTo = 0.0;   // the frequency reached at the end; 0 keeps the pitch
};

// A decaying sine made by the recursion y[n] = 2 r cos(w) y[n-1] - r^2 y[n-2]: two
// multiplications a sample, so even the long music renders quickly in a debug build.
struct Resonator {
  double feedback1;
  double feedback2;
  double previous1;
  double previous2;

  // Adds count samples, scaled by a shape that moves linearly from shape by slope each sample.
  void Run(float* out, std::size_t count, double shape, double slope) {
    const double a = feedback1;
    const double b = feedback2;
    double y1 = previous1;
    double y2 = previous2;
    for (std::size_t i = 0; i < count; ++i) {
      const double y = a * y1 - b * y2;
      y2 = y1;
      y1 = y;
      out[i] += static_cast<float>(y * shape);
      shape += slope;
    }
    previous1 = y1;
    previous2 = y2;
  }
};

// Adds a tone whose pitch sweeps exponentially. The sine turns by a rotation whose step is
// renewed every few samples, far cheaper than sin() for each one.
void AddGlide(float* out, std::size_t count, int rate, const Tone& tone, std::size_t attack,
              std::size_t releaseFrom) {
  constexpr std::size_t Block = 16;
  const double growth = std::pow(tone.glideTo / tone.frequency,
                                 static_cast<double>(Block) / static_cast<double>(count));
  const double decayStep = std::exp(-1.0 / (tone.decay * rate));
  const double releaseSamples = static_cast<double>(count - releaseFrom);
  double step = TwoPi * tone.frequency / rate;
  double level = tone.amplitude;
  double c = 1.0;
  double s = 0.0;
  double cosStep = 1.0;
  double sinStep = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % Block == 0) {
      cosStep = std::cos(step);
      sinStep = std::sin(step);
      step *= growth;
    }
    double shape = 1.0;
    if (i < attack) shape = static_cast<double>(i) / static_cast<double>(attack);
    if (i >= releaseFrom) shape = static_cast<double>(count - i) / releaseSamples;
    out[i] += static_cast<float>(level * shape * s);
    const double nextC = c * cosStep - s * sinStep;
    s = s * cosStep + c * sinStep;
    c = nextC;
    level *= decayStep;
  }
}

// Adds a tone to out, cutting it where out ends.
void Add(Signal& out, const Tone& tone) {
  const std::size_t first = out.At(tone.start);
  if (first >= out.samples.size()) return;
  const std::size_t length = std::max<std::size_t>(2, out.At(tone.length));
  const std::size_t release = std::clamp<std::size_t>(out.At(tone.release), 1, length - 1);
  const std::size_t attack = std::clamp<std::size_t>(out.At(tone.attack), 1, length - release);
  const std::size_t releaseFrom = length - release;
  const std::size_t count = std::min(length, out.samples.size() - first);
  float* target = out.samples.data() + first;
  if (tone.glideTo > 0.0) {
    std::vector<float> whole(length, 0.0f);
    AddGlide(whole.data(), length, out.rate, tone, attack, releaseFrom);
    for (std::size_t i = 0; i < count; ++i) target[i] += whole[i];
    return;
  }

  const double w = TwoPi * tone.frequency / out.rate;
  const double r = std::exp(-1.0 / (tone.decay * out.rate));
  // Seeded with the two samples before the onset, so the sine starts at zero.
  Resonator resonator = {2.0 * r * std::cos(w), r * r, -tone.amplitude / r * std::sin(w),
                         -tone.amplitude / (r * r) * std::sin(2.0 * w)};
  const std::size_t attackCount = std::min(attack, count);
  resonator.Run(target, attackCount, 0.0, 1.0 / static_cast<double>(attack));
  if (attackCount == count) return;
  resonator.Run(target + attack, std::min(releaseFrom, count) - attack, 1.0, 0.0);
  if (releaseFrom >= count) return;
  resonator.Run(target + releaseFrom, count - releaseFrom, 1.0,
                -1.0 / static_cast<double>(release));
}

// One partial of a struck or plucked sound: its pitch as a multiple of the note's, its level and
// how fast it dies compared with the note.
struct Partial {
  double ratio;
  double amplitude;
  double decayScale;
};

// Adds a note built of partials; a partial lasts only as long as it is audible.
void AddNote(Signal& out, const Tone& note, std::span<const Partial> partials) {
  for (const Partial& partial : partials) {
    Tone tone = note;
    tone.frequency = note.frequency * partial.ratio;
    tone.amplitude = note.amplitude * partial.amplitude;
    tone.decay = note.decay * partial.decayScale;
    tone.length = std::min(note.length, tone.decay * 7.0 + tone.attack);
    tone.release = std::min(note.release, tone.length * 0.5);
    Add(out, tone);
  }
}

// Adds a short burst of softened noise, the hard edge of a tap or a clink.
void AddClick(Signal& out, double start, double amplitude, double decay, double smoothing,
              std::uint32_t seed) {
  Noise noise(seed);
  const std::size_t first = std::min(out.At(start), out.samples.size());
  const std::size_t count = std::min(out.At(decay * 6.0), out.samples.size() - first);
  const double decayStep = std::exp(-1.0 / (decay * out.rate));
  const double ramp = static_cast<double>(std::max<std::size_t>(1, out.At(0.0004)));
  double level = amplitude;
  double low = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    low += smoothing * (noise.Next() - low);
    const double rise = static_cast<double>(i) < ramp ? static_cast<double>(i) / ramp : 1.0;
    out.samples[first + i] += static_cast<float>(low * level * rise);
    level *= decayStep;
  }
}

float Peak(const Signal& signal) {
  const float* v = signal.samples.data();
  float peak = 0.0f;
  for (std::size_t i = 0; i < signal.samples.size(); ++i) {
    const float magnitude = v[i] < 0.0f ? -v[i] : v[i];
    if (magnitude > peak) peak = magnitude;
  }
  return peak;
}

void ScaleToPeak(Signal& signal, double peakDb) {
  const float peak = Peak(signal);
  if (peak <= 0.0f) return;
  const auto gain = static_cast<float>(Decibels(peakDb) / peak);
  float* v = signal.samples.data();
  for (std::size_t i = 0; i < signal.samples.size(); ++i) v[i] *= gain;
}

// Scales a finished effect to its peak level and fades its very first and last milliseconds, so
// it starts and ends on silence whatever its parts did.
void Finish(Signal& signal, double peakDb) {
  ScaleToPeak(signal, peakDb);
  std::vector<float>& v = signal.samples;
  const std::size_t fadeIn = std::min(v.size() / 2, signal.At(0.001));
  const std::size_t fadeOut = std::min(v.size() / 2, signal.At(0.004));
  for (std::size_t i = 0; i < fadeIn; ++i) {
    v[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  }
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A canonical WAV file of 16-bit mono PCM: the RIFF header, a 16-byte format block and the data.
std::vector<std::uint8_t> ToWav(const Signal& signal) {
  const std::size_t count = signal.samples.size();
  const auto dataBytes = static_cast<std::uint32_t>(count * 2);
  const auto rate = static_cast<std::uint32_t>(signal.rate);
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + dataBytes);
  const auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
  tag("RIFF");
  PutLe(wav, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(wav, 16, 4);        // size of the format block
  PutLe(wav, 1, 2);         // integer PCM
  PutLe(wav, 1, 2);         // one channel
  PutLe(wav, rate, 4);      // samples per second
  PutLe(wav, rate * 2, 4);  // bytes per second
  PutLe(wav, 2, 2);         // bytes per sample frame
  PutLe(wav, 16, 2);        // bits per sample
  tag("data");
  PutLe(wav, dataBytes, 4);
  wav.resize(wav.size() + dataBytes);
  std::uint8_t* data = wav.data() + 44;
  const float* in = signal.samples.data();
  for (std::size_t i = 0; i < count; ++i) {
    float scaled = in[i] * 32767.0f;
    scaled = scaled > 32767.0f ? 32767.0f : (scaled < -32767.0f ? -32767.0f : scaled);
    const auto sample = static_cast<std::int32_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
    data[2 * i] = static_cast<std::uint8_t>(sample & 0xFF);
    data[2 * i + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
  }
  return wav;
}

// ---------------------------------------------------------------------------------------------
// Effects

constexpr int EffectRate = SoundBank::SampleRate;

// A soft wooden tick: a tiny noise tap on a short knock with the uneven overtones of a wood block.
Signal MakeTurn() {
  Signal s(0.070, EffectRate);
  static constexpr Partial Wood[] = {{1.0, 1.0, 1.0}, {2.76, 0.4, 0.45}, {5.4, 0.12, 0.25}};
  AddNote(s, {.frequency = 760.0, .attack = 0.0006, .decay = 0.013, .length = 0.070}, Wood);
  Add(s, {.frequency = 190.0, .amplitude = 0.45, .attack = 0.001, .decay = 0.016, .length = 0.070});
  AddClick(s, 0.0, 0.9, 0.0009, 0.35, 17u);
  Finish(s, -6.0);
  return s;
}

// A light blip: one clean tone that flicks upwards.
Signal MakeButton() {
  Signal s(0.065, EffectRate);
  const Tone blip = {.frequency = 1040.0,
                     .attack = 0.004,
                     .decay = 0.028,
                     .length = 0.065,
                     .release = 0.015,
                     .glideTo = 1560.0};
  Add(s, blip);
  Tone octave = blip;
  octave.frequency *= 2.0;
  octave.glideTo *= 2.0;
  octave.amplitude = 0.12;
  octave.decay = 0.015;
  Add(s, octave);
  Finish(s, -6.0);
  return s;
}

// A soft whoosh: noise through two band-pass filters in a row whose centre sweeps up and back
// down, swelling and fading like a page brushed aside.
Signal MakeSwipe() {
  Signal s(0.260, EffectRate);
  Noise noise(91u);
  const double damping = 1.0;  // a wide band: airy, not whistling
  const double last = static_cast<double>(s.samples.size() - 1);
  std::array<double, 2> low = {0.0, 0.0};
  std::array<double, 2> band = {0.0, 0.0};
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double x = static_cast<double>(i) / last;
    const double sweep = std::sin(std::numbers::pi * std::pow(x, 0.7));
    const double centre = 300.0 * std::pow(2200.0 / 300.0, sweep);
    const double f = 2.0 * std::sin(std::numbers::pi * centre / s.rate);
    double in = noise.Next();
    for (std::size_t stage = 0; stage < 2; ++stage) {
      const double high = in - low[stage] - damping * band[stage];
      band[stage] += f * high;
      low[stage] += f * band[stage];
      in = band[stage];
    }
    const double swell = std::sin(std::numbers::pi * std::pow(x, 0.8));
    s.samples[i] = static_cast<float>((band[1] + 0.3 * low[1]) * swell * swell);
  }
  Finish(s, -6.0);
  return s;
}

// A sparkling chime: three bell notes climbing a major triad, each with a slightly sharp twin
// that makes it shimmer, and two faint glints above.
Signal MakeHint() {
  Signal s(0.460, EffectRate);
  static constexpr Partial Bell[] = {
      {1.0, 1.0, 1.0}, {1.004, 0.4, 1.0}, {2.0, 0.28, 0.55}, {3.0, 0.1, 0.35}};
  const std::array<int, 3> notes = {84, 88, 91};  // C6, E6, G6
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const double start = 0.075 * static_cast<double>(n);
    AddNote(s,
            {.start = start,
             .frequency = Note(notes[n]),
             .amplitude = 0.8 + 0.1 * static_cast<double>(n),
             .attack = 0.003,
             .decay = 0.15,
             .length = 0.46 - start,
             .release = 0.08},
            Bell);
  }
  const std::array<std::pair<double, int>, 2> glints = {{{0.20, 100}, {0.27, 103}}};
  for (const auto& [start, note] : glints) {
    Add(s, {.start = start,
            .frequency = Note(note),
            .amplitude = 0.1,
            .attack = 0.002,
            .decay = 0.04,
            .length = 0.15,
            .release = 0.05});
  }
  Finish(s, -5.0);
  return s;
}

// Coin clinks: two quick bright metal pings and a softer third, each with uneven overtones and a
// tiny tap at its edge.
Signal MakeCoins() {
  Signal s(0.420, EffectRate);
  static constexpr Partial Metal[] = {
      {1.0, 1.0, 1.0}, {2.32, 0.5, 0.6}, {3.87, 0.25, 0.4}, {5.12, 0.1, 0.3}};
  struct Ping {
    double start;
    int note;
    double amplitude;
  };
  const std::array<Ping, 3> pings = {{{0.0, 93, 0.8}, {0.085, 98, 1.0}, {0.19, 98, 0.55}}};
  std::uint32_t seed = 5u;
  for (const Ping& ping : pings) {
    AddNote(s,
            {.start = ping.start,
             .frequency = Note(ping.note),
             .amplitude = ping.amplitude,
             .attack = 0.0008,
             .decay = 0.06,
             .length = 0.42 - ping.start,
             .release = 0.06},
            Metal);
    AddClick(s, ping.start, 0.25 * ping.amplitude, 0.0006, 0.6, seed++);
  }
  Finish(s, -5.0);
  return s;
}

// Power coming on: a warm hum that rises an octave under a quick climbing arpeggio.
Signal MakeStart() {
  Signal s(0.620, EffectRate);
  for (int harmonic = 1; harmonic <= 3; ++harmonic) {
    const double h = harmonic;
    Add(s, {.frequency = 98.0 * h,
            .amplitude = 0.55 / h,
            .attack = 0.22,
            .decay = 2.0,
            .length = 0.62,
            .release = 0.2,
            .glideTo = 196.0 * h});
  }
  static constexpr Partial Pluck[] = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.5}};
  const std::array<int, 4> notes = {67, 71, 74, 79};  // G4, B4, D5, G5
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const double start = 0.1 + 0.09 * static_cast<double>(n);
    AddNote(s,
            {.start = start,
             .frequency = Note(notes[n]),
             .amplitude = 0.45,
             .attack = 0.006,
             .decay = 0.14,
             .length = 0.62 - start,
             .release = 0.1},
            Pluck);
  }
  Finish(s, -5.0);
  return s;
}

// A happy fanfare: three rising brassy notes that open into a ringing C major chord.
Signal MakeWin() {
  Signal s(1.4, EffectRate);
  static constexpr Partial Brass[] = {
      {1.0, 1.0, 1.0}, {2.0, 0.5, 0.8}, {3.0, 0.3, 0.6}, {4.0, 0.15, 0.5}, {5.0, 0.07, 0.4}};
  static constexpr Partial Horn[] = {{1.0, 1.0, 1.0}, {2.0, 0.4, 0.7}, {3.0, 0.15, 0.5}};
  const std::array<int, 3> leadIn = {72, 76, 79};  // C5, E5, G5
  for (std::size_t n = 0; n < leadIn.size(); ++n) {
    AddNote(s,
            {.start = 0.12 * static_cast<double>(n),
             .frequency = Note(leadIn[n]),
             .amplitude = 0.6,
             .attack = 0.01,
             .decay = 0.25,
             .length = 0.5,
             .release = 0.15},
            Brass);
  }
  const std::array<int, 5> chord = {60, 72, 76, 79, 84};  // C4, C5, E5, G5, C6
  for (const int note : chord) {
    AddNote(s,
            {.start = 0.36,
             .frequency = Note(note),
             .amplitude = note == 84 ? 0.5 : 0.35,
             .attack = 0.015,
             .decay = 0.55,
             .length = 1.04,
             .release = 0.4},
            Horn);
  }
  Add(s, {.start = 0.36,
          .frequency = Note(96),
          .amplitude = 0.06,
          .attack = 0.004,
          .decay = 0.25,
          .length = 0.8,
          .release = 0.3});
  Finish(s, -4.0);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Music

constexpr int MusicBars = 8;
constexpr std::size_t TuneSlots = 2 * MusicBars;
constexpr double RingOut = 4.0;  // seconds; longer than any note lasts past its bar
constexpr double Beat = 60.0 / SoundBank::MusicTempo;
constexpr double Bar = Beat * SoundBank::MusicBeatsPerBar;

// Adds source, scaled by gain, into out from sample first on.
void Mix(Signal& out, const Signal& source, std::size_t first, float gain) {
  first = std::min(first, out.samples.size());
  const std::size_t count = std::min(source.samples.size(), out.samples.size() - first);
  float* target = out.samples.data() + first;
  const float* from = source.samples.data();
  for (std::size_t i = 0; i < count; ++i) target[i] += gain * from[i];
}

// One voice of the music. The same notes and chords come back many times in the loop, so each is
// rendered once and then mixed in wherever it is played.
class Instrument {
 public:
  // wholeCycles rounds every partial to a whole number of cycles a bar (at most a couple of
  // cents off), so a chord tone that starts again next bar joins its own tail in phase.
  Instrument(Tone shape, std::span<const Partial> partials, bool wholeCycles)
      : shape_(shape), partials_(partials), wholeCycles_(wholeCycles) {}

  // Adds the notes, sounding together, at start seconds into out.
  void Play(Signal& out, const std::vector<int>& notes, double start, double gain) {
    auto found = rendered_.find(notes);
    if (found == rendered_.end()) {
      Signal sound(shape_.length, out.rate);
      for (const int midi : notes) {
        Tone tone = shape_;
        tone.frequency = Note(midi);
        if (wholeCycles_) tone.frequency = std::round(tone.frequency * Bar) / Bar;
        AddNote(sound, tone, partials_);
      }
      found = rendered_.emplace(notes, std::move(sound)).first;
    }
    Mix(out, found->second, out.At(start), static_cast<float>(gain));
  }

 private:
  Tone shape_;
  std::span<const Partial> partials_;
  bool wholeCycles_;
  std::map<std::vector<int>, Signal> rendered_;
};

// A calm loop in C major over C - Am - F - G, twice: a low bass, a slow soft pad, a plucked
// arpeggio and, the second time round, a quiet bell tune. Notes that ring past the end of the
// loop are folded back onto its start, so playing it over and over sounds like one piece.
Signal MakeMusic() {
  Signal s(Bar * MusicBars + RingOut, SoundBank::MusicSampleRate);
  const std::size_t loopSamples = s.At(Bar * MusicBars);

  struct Chord {
    int bass;
    std::vector<int> pad;
    std::array<int, 4> arpeggio;
  };
  const std::array<Chord, 4> progression = {{
      {48, {60, 64, 67}, {72, 76, 79, 84}},  // C
      {45, {60, 64, 69}, {69, 72, 76, 81}},  // Am
      {41, {60, 65, 69}, {65, 69, 72, 77}},  // F
      {43, {59, 62, 67}, {67, 71, 74, 79}},  // G
  }};
  static constexpr std::array<int, 8> FirstPattern = {0, 1, 2, 3, 2, 1, 2, 1};
  static constexpr std::array<int, 8> SecondPattern = {0, 2, 1, 3, 1, 2, 3, 2};
  // Two notes a bar, only in the second half; 0 is a rest.
  static constexpr std::array<int, TuneSlots> Tune = {0,  0,  0,  0,  0,  0,  0,  0,
                                                      88, 86, 84, 88, 81, 84, 83, 86};
  static constexpr Partial Round[] = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.6}};
  // Two slightly detuned sines that beat slowly against each other.
  static constexpr Partial Airy[] = {{0.9988, 1.0, 1.0}, {1.0012, 1.0, 1.0}};
  static constexpr Partial Plucked[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.5}, {3.0, 0.1, 0.3}};
  static constexpr Partial Bell[] = {{1.0, 1.0, 1.0}, {3.0, 0.12, 0.3}};

  Instrument bass({.attack = 0.02, .decay = 2.2, .length = Bar + 0.3, .release = 0.5}, Round,
                  false);
  // The pad swells in while the previous chord fades out.
  Instrument pad({.attack = 1.2, .decay = 9.0, .length = Bar + 1.4, .release = 1.4}, Airy, true);
  Instrument pluck({.attack = 0.004, .decay = 0.4, .length = 1.4, .release = 0.3}, Plucked, false);
  Instrument bell({.attack = 0.005, .decay = 0.9, .length = 2.6, .release = 0.6}, Bell, false);

  for (int b = 0; b < MusicBars; ++b) {
    const Chord& chord = progression[static_cast<std::size_t>(b % 4)];
    const double barStart = Bar * b;
    bass.Play(s, {chord.bass}, barStart, 0.34);
    pad.Play(s, chord.pad, barStart, 0.075);
    const auto& pattern = b < 4 ? FirstPattern : SecondPattern;
    for (std::size_t step = 0; step < pattern.size(); ++step) {
      const double accent = step % 2 == 0 ? 1.0 : 0.72;
      pluck.Play(s, {chord.arpeggio[static_cast<std::size_t>(pattern[step])]},
                 barStart + Beat * 0.5 * static_cast<double>(step), 0.2 * accent);
    }
    for (int half = 0; half < 2; ++half) {
      const int note = Tune[static_cast<std::size_t>(b * 2 + half)];
      if (note != 0) bell.Play(s, {note}, barStart + Bar * 0.5 * half, 0.13);
    }
  }

  float* v = s.samples.data();
  const std::size_t tail = s.samples.size() - loopSamples;
  for (std::size_t i = 0; i < tail; ++i) v[i] += v[loopSamples + i];
  s.samples.resize(loopSamples);
  ScaleToPeak(s, -12.0);
  return s;
}

// All effects, in the order of their names.
std::array<std::vector<std::uint8_t>, Names.size()> MakeEffects() {
  return {ToWav(MakeTurn()),  ToWav(MakeWin()),    ToWav(MakeStart()), ToWav(MakeSwipe()),
          ToWav(MakeCoins()), ToWav(MakeButton()), ToWav(MakeHint())};
}

}  // namespace

std::span<const std::string_view> SoundBank::EffectNames() { return Names; }

const std::vector<std::uint8_t>& SoundBank::Effect(std::string_view name) {
  static const auto effects = MakeEffects();
  const auto* found = std::find(Names.begin(), Names.end(), name);
  if (found == Names.end()) {
    throw std::invalid_argument("no sound effect named \"" + std::string(name) + "\"");
  }
  return effects[static_cast<std::size_t>(found - Names.begin())];
}

const std::vector<std::uint8_t>& SoundBank::Music() {
  static const auto music = ToWav(MakeMusic());
  return music;
}

}  // namespace sparkhollow::services
