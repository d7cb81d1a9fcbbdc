/*
 * Reads the sound bank's WAV bytes back into samples and measures length, level, spectrum and loop
 * seam against fixed bounds. ReadWav checks the header and hands its samples to the level helpers
 * and to BandProfile, whose vectors CosineSimilarity compares. The table in EffectCases supplies
 * the effect names and length limits that several tests share.
 */
#include "services/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow::services {
namespace {

// The samples of a WAV file, after its header has been checked against the data it carries.
struct Wav {
  int rate = 0;
  std::vector<std::int16_t> samples;

  // One channel means one sample per step of time. ReadWav leaves rate at 0 when it gives up on a
  // short file, so the effect test asserts that there are samples before it divides here.
  double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// Starts at the highest byte and shifts down to the lowest: the bytes 10 00 in hex read as 16. The
// caller keeps at + count within the data, and count at 4 or less, or the top bytes would be
// shifted out.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Checks the 44-byte header of a 16-bit mono PCM file and returns its samples.
Wav ReadWav(const std::vector<std::uint8_t>& bytes) {
  Wav wav;
  // The last header field ends at byte 44, so this one check covers the fixed offsets below.
  if (bytes.size() < 44) {
    ADD_FAILURE() << "a WAV file of only " << bytes.size() << " bytes";
    return wav;
  }
  EXPECT_EQ(Tag(bytes, 0), "RIFF");
  // The RIFF size leaves out its own tag and size field: 100 data bytes make a file of 144 and a
  // size of 136.
  EXPECT_EQ(ReadLe(bytes, 4, 4), bytes.size() - 8) << "RIFF size";
  EXPECT_EQ(Tag(bytes, 8), "WAVE");
  EXPECT_EQ(Tag(bytes, 12), "fmt ");
  EXPECT_EQ(ReadLe(bytes, 16, 4), 16u) << "format block size";
  EXPECT_EQ(ReadLe(bytes, 20, 2), 1u) << "PCM";
  EXPECT_EQ(ReadLe(bytes, 22, 2), 1u) << "channels";
  wav.rate = static_cast<int>(ReadLe(bytes, 24, 4));
  EXPECT_EQ(ReadLe(bytes, 28, 4), static_cast<std::uint32_t>(wav.rate) * 2) << "byte rate";
  EXPECT_EQ(ReadLe(bytes, 32, 2), 2u) << "block align";
  EXPECT_EQ(ReadLe(bytes, 34, 2), 16u) << "bits per sample";
  EXPECT_EQ(Tag(bytes, 36), "data");
  const std::uint32_t dataBytes = ReadLe(bytes, 40, 4);
  EXPECT_EQ(dataBytes, bytes.size() - 44) << "data size";
  EXPECT_EQ(dataBytes % 2, 0u);
  // Runs to the real end of the bytes rather than trusting dataBytes, so a wrong size field fails
  // its check without an out-of-range read. The at + 1 drops an odd last byte.
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    // The cast brings back the sign: 0xFFFF is read as 65535 and becomes -1.
    wav.samples.push_back(static_cast<std::int16_t>(ReadLe(bytes, at, 2)));
  }
  return wav;
}

// Full scale gives 0 dB and half of it about -6 dB. Silence gives minus infinity, which passes an
// upper limit but fails a lower one.
double Decibels(double fullScaleFraction) { return 20.0 * std::log10(fullScaleFraction); }

double PeakDb(const Wav& wav) {
  int peak = 0;
  // As an int, -32768 has the magnitude 32768, which is exactly 0 dB.
  for (const std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return Decibels(peak / 32768.0);
}

// The root of the mean square over count samples, so a lone spike weighs little. The range must
// lie inside the samples and must not be empty.
double RmsDb(const Wav& wav, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) {
    const double s = wav.samples[i];
    sum += s * s;
  }
  return Decibels(std::sqrt(sum / static_cast<double>(count)) / 32768.0);
}

// The loudness of a sound in half-octave bands from about 40 Hz up, from the averaged spectrum of
// overlapping windowed frames, as one vector.
std::vector<double> BandProfile(const Wav& wav) {
  constexpr std::size_t Frame = 1024;
  // Real input gives a spectrum whose upper half mirrors the lower, so half the bins are enough.
  std::vector<double> power(Frame / 2, 0.0);
  std::vector<double> padded(wav.samples.begin(), wav.samples.end());
  // A sound shorter than a frame is filled up with zeros so that it still yields one. In a longer
  // one, samples past the last whole frame are left out: 2000 samples give frames at 0 and 512,
  // ending at 1536.
  padded.resize(std::max(padded.size(), Frame), 0.0);
  for (std::size_t start = 0; start + Frame <= padded.size(); start += Frame / 2) {
    std::vector<std::complex<double>> x(Frame);
    for (std::size_t i = 0; i < Frame; ++i) {
      // The window falls to zero at the frame's edge, which keeps the cut from smearing energy
      // over distant bins.
      const double hann =
          0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / Frame);
      x[i] = padded[start + i] * hann;
    }
    // An in-place radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < Frame; ++i) {
      // Puts the input in bit-reversed order, which the passes below need. j counts up from its
      // top bit: i = 1, 2, 3 gives j = 512, 256, 768. The test i < j swaps each pair once, not
      // back again.
      std::size_t bit = Frame >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, until a
    // single one spans the frame.
    for (std::size_t len = 2; len <= Frame; len <<= 1) {
      const auto turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
      for (std::size_t i = 0; i < Frame; i += len) {
        std::complex<double> w = 1.0;
        for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
          const auto odd = x[i + k + len / 2] * w;
          // Must come before the next line, which overwrites x[i + k].
          x[i + k + len / 2] = x[i + k] - odd;
          x[i + k] += odd;
        }
      }
    }
    // Summed without dividing by the number of frames, as a common factor drops out in
    // CosineSimilarity.
    for (std::size_t k = 0; k < Frame / 2; ++k) power[k] += std::norm(x[k]);
  }
  std::vector<double> bands;
  const double binHz = static_cast<double>(wav.rate) / Frame;
  // Bands run from 40 to about 56.6 Hz, then to 80, and so on up to half the sample rate. Their
  // number depends on that rate, so only sounds of equal rate have comparable profiles.
  for (double low = 40.0; low < wav.rate / 2.0; low *= std::numbers::sqrt2) {
    double sum = 0.0;
    for (std::size_t k = 1; k < Frame / 2; ++k) {
      const double hz = static_cast<double>(k) * binHz;
      if (hz >= low && hz < low * std::numbers::sqrt2) sum += power[k];
    }
    bands.push_back(std::sqrt(sum));
  }
  return bands;
}

// Compares the shape of two profiles whatever their loudness: 1 means the same balance of bands, 0
// none in common. An all-zero profile gives NaN, which fails the test's upper limit. b must be at
// least as long as a.
double CosineSimilarity(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0.0;
  double aa = 0.0;
  double bb = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return dot / std::sqrt(aa * bb);
}

struct EffectCase {
  std::string_view name;
  double minSeconds;
  double maxSeconds;
};

// The order counts, since the names are compared with EffectNames() position by position.
const std::vector<EffectCase>& EffectCases() {
  static const std::vector<EffectCase> cases = {
      {"turn", 0.040, 0.090},  {"win", 0.9, 1.6},       {"start", 0.4, 0.7},
      {"swipe", 0.200, 0.300}, {"coins", 0.300, 0.500}, {"button", 0.050, 0.080},
      {"hint", 0.300, 0.500},
  };
  return cases;
}

TEST(SoundBank, NamesTheSevenEffectsOfTheGame) {
  std::vector<std::string_view> expected;
  for (const EffectCase& effect : EffectCases()) expected.push_back(effect.name);
  const auto names = SoundBank::EffectNames();
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
}

TEST(SoundBank, EveryEffectIsAWellFormedGentleSoundOfItsLength) {
  for (const EffectCase& effect : EffectCases()) {
    SCOPED_TRACE(effect.name);
    const Wav wav = ReadWav(SoundBank::Effect(effect.name));
    // Stops here on a sound without samples, before front() and back() are called on it.
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.rate, SoundBank::SampleRate);
    EXPECT_GE(wav.Seconds(), effect.minSeconds);
    EXPECT_LE(wav.Seconds(), effect.maxSeconds);
    // Loud enough to hear over the music, with headroom: never clipped.
    EXPECT_GT(RmsDb(wav, 0, wav.samples.size()), -30.0);
    // The peak must lie between about 0.40 and 0.75 of full scale.
    EXPECT_LE(PeakDb(wav), -2.5);
    EXPECT_GE(PeakDb(wav), -8.0);
    // Starting and stopping on silence: no click when an effect is cut off or begins.
    EXPECT_LE(std::abs(wav.samples.front()), 32);
    EXPECT_LE(std::abs(wav.samples.back()), 32);
  }
}

TEST(SoundBank, EveryPairOfEffectsSoundsDifferent) {
  const auto& cases = EffectCases();
  std::vector<std::vector<double>> profiles;
  for (const EffectCase& effect : cases) {
    profiles.push_back(BandProfile(ReadWav(SoundBank::Effect(effect.name))));
  }
  // Starting b after a takes each pair once, 21 for seven effects.
  for (std::size_t a = 0; a < cases.size(); ++a) {
    for (std::size_t b = a + 1; b < cases.size(); ++b) {
      EXPECT_LT(CosineSimilarity(profiles[a], profiles[b]), 0.9)
          << cases[a].name << " and " << cases[b].name << " share their spectrum";
    }
  }
}

TEST(SoundBank, EffectsAreMadeOnceAndStayPut) {
  // The player may hold on to the data while a sound plays.
  const std::vector<std::uint8_t>& first = SoundBank::Effect("win");
  // Compares addresses, not contents: an equal copy made anew would fail.
  EXPECT_EQ(&SoundBank::Effect("win"), &first);
  EXPECT_EQ(&SoundBank::Music(), &SoundBank::Music());
}

TEST(SoundBank, UnknownEffectNamesThrow) {
  // Near misses in case and spacing are refused, and so is "music", which has a function of its
  // own.
  for (const std::string_view name : {"", "Turn", "turn ", "music", "click"}) {
    EXPECT_THROW(SoundBank::Effect(name), std::invalid_argument) << '"' << name << '"';
  }
}

TEST(SoundBank, MusicIsAQuietLoopOfWholeBarsThatJoinsWithoutAClick) {
  const Wav wav = ReadWav(SoundBank::Music());
  ASSERT_GT(wav.samples.size(), 2u);
  EXPECT_EQ(wav.rate, SoundBank::MusicSampleRate);
  const int barSamples =
      SoundBank::MusicSampleRate * 60 * SoundBank::MusicBeatsPerBar / SoundBank::MusicTempo;
  // The division above drops any remainder, so a bar that is not a whole number of samples would
  // make the bar count below meaningless.
  ASSERT_EQ(SoundBank::MusicSampleRate * 60 * SoundBank::MusicBeatsPerBar % SoundBank::MusicTempo,
            0);
  EXPECT_EQ(wav.samples.size() % static_cast<std::size_t>(barSamples), 0u);
  EXPECT_GE(wav.samples.size() / static_cast<std::size_t>(barSamples), 4u);
  EXPECT_LT(PeakDb(wav), -9.0);

  // The music plays on through the seam rather than fading out and in around it ...
  const auto tenth = static_cast<std::size_t>(wav.rate / 10);
  EXPECT_GT(RmsDb(wav, 0, tenth), -45.0);
  EXPECT_GT(RmsDb(wav, wav.samples.size() - tenth, tenth), -45.0);
  // ... and across the seam the wave moves, and bends, no more sharply than anywhere inside.
  const auto at = [&wav](std::size_t i) {
    return static_cast<int>(wav.samples[i % wav.samples.size()]);
  };
  const std::size_t n = wav.samples.size();
  int largestStep = 0;
  int largestBend = 0;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    largestStep = std::max(largestStep, std::abs(at(i) - at(i - 1)));
    // The second difference measures a bend: samples 0, 10, 20 give 0, while 0, 10, 0 give -20.
    largestBend = std::max(largestBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
  }
  // Treats the last sample and the first as neighbours, as they are when the loop repeats. The two
  // lines after it measure the bend centred on each of them.
  EXPECT_LE(std::abs(at(0) - at(n - 1)), largestStep);
  EXPECT_LE(std::abs(at(0) - 2 * at(n - 1) + at(n - 2)), largestBend);
  EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(n - 1)), largestBend);
}

}  // namespace
}  // namespace sparkhollow::services
