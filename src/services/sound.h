#pragma once

#include <memory>
#include <string_view>

#include "platform/effect_player.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"

namespace sparkhollow::platform {
class Engine;
}  // namespace sparkhollow::platform

namespace sparkhollow::services {

// The sound object's component: the seven effects on one shared source, so a new effect cuts
// the one playing, muted (not stopped) while the player has sound off. It also hands the back
// key to the loaded screen, since it is the one object every screen has.
class Sound : public platform::ComponentOf<Sound>, public platform::EffectPlayer {
 public:
  std::shared_ptr<const platform::AudioClip> turn, win, start, swipe, coins, button, hint;

  // A sound object carrying the game's own effects, with its source, under `parent`.
  static Sound& Create(platform::SceneObject& parent);

  // Takes the object's source and the stored "Sound" switch (writing 1 when it is missing).
  void Start() override;

  // The effects' source (the sound object's own), null before the object starts.
  platform::AudioSource* Source() const { return source_; }
  // True while the player has sound on.
  bool Enabled() const { return enabled_; }
  // Switches the effects on or off: muted, not stopped, so a click already playing finishes
  // silently.
  void SetEnabled(bool enabled);

  void PlayTurn() { Play(turn); }
  void PlayWin() { Play(win); }
  void PlayStart() { Play(start); }
  void PlaySwipe() { Play(swipe); }
  void PlayCoins() { Play(coins); }
  void PlayButton() { Play(button); }
  void PlayHint() { Play(hint); }
  // By name: "turn", "win", "start", "swipe", "coins", "button" or "hint"; others are ignored.
  void PlayEffect(std::string_view effect) override;

 private:
  void Play(const std::shared_ptr<const platform::AudioClip>& clip);

  platform::AudioSource* source_ = nullptr;
  bool enabled_ = true;
};

// The music object's component: the music loops from its first start to the end of the run,
// muted while the player has music off.
class Music : public platform::ComponentOf<Music> {
 public:
  // A music object carrying the game's music on a looping source, under `parent`.
  static Music& Create(platform::SceneObject& parent);

  // Takes the object's source and the stored "Music" switch (writing 1 when it is missing), and
  // starts the music.
  void Start() override;

  // The music's source (the music object's own), null before the object starts.
  platform::AudioSource* Source() const { return source_; }
  // True while the player has music on.
  bool Enabled() const { return enabled_; }
  // Switches the music on or off: muted, not stopped, so it goes on where it is when switched
  // back on.
  void SetEnabled(bool enabled);

 private:
  platform::AudioSource* source_ = nullptr;
  bool enabled_ = true;
};

// The sound object's and the music object's components, kept across scene loads; null when they
// have not been made.
Sound* FindSound(platform::Engine& engine);
Music* FindMusic(platform::Engine& engine);

// Makes the sound and the music objects ("Sound" and "Music") under the engine's objects kept
// across scene loads, where they live for the run.
void CreateSoundAndMusic(platform::Engine& engine);

}  // namespace sparkhollow::services
