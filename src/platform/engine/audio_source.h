#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace sparkhollow::platform {

// A sound in memory: a complete WAV file.
struct AudioClip {
  std::string name;
  std::vector<std::uint8_t> wav;
};

// Plays clips on its own channel. Muting keeps the clip running silently.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;  // what Play plays
  bool loop = false;

  // Plays `clip` from its start (stopping what the source was playing).
  void Play();
  // Plays a clip once, cutting what the source was playing.
  void PlayOneShot(std::shared_ptr<const AudioClip> once);
  void Stop();
  void SetMute(bool muted);
  bool Mute() const { return muted_; }
  // The clip last started and not stopped since (the backend may have finished it).
  const AudioClip* Playing() const { return playing_.get(); }
  void Destroyed() override;

 private:
  void Begin(std::shared_ptr<const AudioClip> what, bool looping);
  int channel_ = -1;
  bool muted_ = false;
  std::shared_ptr<const AudioClip> playing_;
};

}  // namespace sparkhollow::platform
