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

  // The effects' source: the sound object's own.
  static inline platform::AudioSource* Source = nullptr;
  static inline bool SoundEnabled = true;

  // A sound object carrying the game's own effects, with its source, under `parent`.
  static Sound& Create(platform::SceneObject& parent);

  // Takes the object's source and the stored "Sound" switch (writing 1 when it is missing).
  void Start() override;
  // The back key: it closes the topmost open panel of the loaded scene, or else the loaded
  // screen's controller answers it.
  void Update(float dt) override;
  void Destroyed() override;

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
};

// The music object's component: the music loops from its first start to the end of the run,
// muted while the player has music off.
class Music : public platform::ComponentOf<Music> {
 public:
  static inline platform::AudioSource* Source = nullptr;
  static inline bool MusicEnabled = true;

  // A music object carrying the game's music on a looping source, under `parent`.
  static Music& Create(platform::SceneObject& parent);

  void Start() override;
  void Destroyed() override;
};

// Makes the sound and the music objects ("Sound" and "Music") under the engine's objects kept
// across scene loads, where they live for the run.
void CreateSoundAndMusic(platform::Engine& engine);

}  // namespace sparkhollow::services
