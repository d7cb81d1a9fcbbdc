#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sparkhollow::services {

// The game's sound effects and background music, made by code into in-memory WAV files (16-bit
// PCM, mono); each sound is made once, on first use, and kept for the run of the app.
class SoundBank {
 public:
  // Samples per second of the effects.
  static constexpr int SampleRate = 44100;

  // Samples per second of the music: its soft tones need no more, and it renders twice as fast.
  static constexpr int MusicSampleRate = 22050;

  // Beats per minute of the music.
  static constexpr int MusicTempo = 80;

  // Beats in one bar of the music; the loop is a whole number of bars.
  static constexpr int MusicBeatsPerBar = 4;

  // The effect names: "turn", "win", "start", "swipe", "coins", "button" and "hint".
  static std::span<const std::string_view> EffectNames();

  // The complete WAV file of the named effect; throws std::invalid_argument for an unknown name.
  static const std::vector<std::uint8_t>& Effect(std::string_view name);

  // The music as a WAV file made to loop: its last sample runs on into its first without a click.
  static const std::vector<std::uint8_t>& Music();
};

}  // namespace sparkhollow::services
