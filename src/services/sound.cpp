/*
 * Builds two objects that outlive scene loads, one for short effects and one for looping music,
 * and turns each on or off by muting its audio source. Each Create adds the source and sets clips
 * from SoundBank; Start later looks that source up on the same object and applies the stored
 * switch. Until Start has run, source_ is null and playing an effect does nothing.
 */
#include "services/sound.h"

#include <array>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "services/sound_bank.h"
#include "state/preference_keys.h"

namespace sparkhollow::services {
namespace {

// With music set, the name only labels the clip; otherwise SoundBank::Effect throws
// std::invalid_argument for a name it lacks.
std::shared_ptr<const platform::AudioClip> Clip(std::string_view name, bool music = false) {
  return std::make_shared<const platform::AudioClip>(
      platform::AudioClip{std::string(name), music ? SoundBank::Music() : SoundBank::Effect(name)});
}

// Reads an on-off switch: 1 is on, 0 off; a missing switch is written as on.
bool Switch(platform::PreferenceStore& store, platform::Log& log, const state::IntKey& key) {
  if (!state::Has(store, key)) state::Set(store, key, 1);
  // Any stored value other than 1, such as 2, reads as off.
  return state::Get(store, key, log) == 1;
}

}  // namespace

Sound& Sound::Create(platform::SceneObject& parent) {
  platform::SceneObject& object = parent.CreateChild("Sound");
  object.Add<platform::AudioSource>();
  Sound& sound = object.Add<Sound>();
  sound.turn = Clip("turn");
  sound.win = Clip("win");
  sound.start = Clip("start");
  sound.swipe = Clip("swipe");
  sound.coins = Clip("coins");
  sound.button = Clip("button");
  sound.hint = Clip("hint");
  return sound;
}

void Sound::Start() {
  source_ = Object().Get<platform::AudioSource>();
  // Needs source_ first, since SetEnabled skips the mute while it is null.
  SetEnabled(Switch(GetEngine().Store(), GetEngine().GetLog(), state::Keys::Sound));
}

// Leaves the stored switch alone, so a caller must save the choice for it to last.
void Sound::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (source_ != nullptr) source_->SetMute(!enabled_);
}

void Sound::PlayEffect(std::string_view effect) {
  const std::array<std::pair<std::string_view, const std::shared_ptr<const platform::AudioClip>*>,
                   7>
      clips{{{"turn", &turn},
             {"win", &win},
             {"start", &start},
             {"swipe", &swipe},
             {"coins", &coins},
             {"button", &button},
             {"hint", &hint}}};
  for (const auto& [name, clip] : clips) {
    if (name == effect) Play(*clip);
  }
}

void Sound::Play(const std::shared_ptr<const platform::AudioClip>& clip) {
  if (source_ == nullptr || clip == nullptr) return;
  // Stopping first cuts the previous effect without touching the new one.
  source_->Stop();
  source_->PlayOneShot(clip);
}

void CreateSoundAndMusic(platform::Engine& engine) {
  Sound::Create(engine.PersistentRoot());
  Music::Create(engine.PersistentRoot());
}

Music& Music::Create(platform::SceneObject& parent) {
  platform::SceneObject& object = parent.CreateChild("Music");
  auto& source = object.Add<platform::AudioSource>();
  source.clip = Clip("music", true);
  source.loop = true;
  return object.Add<Music>();
}

void Music::Start() {
  source_ = Object().Get<platform::AudioSource>();
  // Muting comes before Play, so music switched off is not heard at startup.
  SetEnabled(Switch(GetEngine().Store(), GetEngine().GetLog(), state::Keys::Music));
  if (source_ != nullptr) source_->Play();
}

void Music::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (source_ != nullptr) source_->SetMute(!enabled_);
}

Sound* FindSound(platform::Engine& engine) {
  // Must match the name given in Sound::Create.
  platform::SceneObject* object = engine.Find("Sound");
  return object != nullptr ? object->Get<Sound>() : nullptr;
}

Music* FindMusic(platform::Engine& engine) {
  platform::SceneObject* object = engine.Find("Music");
  return object != nullptr ? object->Get<Music>() : nullptr;
}

}  // namespace sparkhollow::services
