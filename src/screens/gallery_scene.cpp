/*
 * Builds one page of a browser for the game's sprites, texts, device facts and sounds. Pages run
 * in a fixed order, art first, then texts, then a single device page, and both the page count and
 * the drawing code rely on it. The page number lives in the journey, outside the scene: a turn
 * writes the new number there and reloads the scene, and Build then clamps it and draws that page.
 * The row of sound buttons is built whatever the page shows, and its taps fetch clips through the
 * pager.
 */
#include "screens/gallery_scene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "services/sound_bank.h"

namespace sparkhollow::screens {

using platform::AudioClip;
using platform::AudioSource;
using platform::BoxCollider;
using platform::Camera;
using platform::ComponentOf;
using platform::Engine;
using platform::EventTrigger;
using platform::Label;
using platform::Scene;
using platform::SceneObject;
using platform::Sprite;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 6;
constexpr int kPerPage = kColumns * kRows;
// The column step; rows step 14 further to leave room for the name under a tile.
constexpr float kTile = 108;

struct Entry {
  std::string atlas;
  std::string sprite;
};

// Flattens the atlases into one list. Page counting and drawing both index this list, so its order
// decides which page a sprite lands on.
std::vector<Entry> AllSprites(const Engine& engine) {
  std::vector<Entry> entries;
  for (const auto& [atlas, sprites] : engine.Art().Atlases()) {
    for (const std::string& sprite : sprites) entries.push_back({atlas, sprite});
  }
  return entries;
}

// Steps the gallery's page on input, reloading the scene with the new page.
class GalleryPager : public ComponentOf<GalleryPager> {
 public:
  GalleryPager(int pages, int& page) : pages_(pages), page_(&page) {}
  void Update(float) override {
    if (GetEngine().BackReleased()) Turn(1);
  }
  // Wraps at both ends; adding the page count keeps the remainder from going negative. With 10
  // pages, stepping back from page 1 gives (0 - 1 + 10) % 10 + 1 = 10.
  void Turn(int by) {
    *page_ = (*page_ - 1 + by + pages_) % pages_ + 1;
    GetEngine().LoadScene(GalleryScene::kName);
  }

  // The clip of a sound effect or of the music, made the first time it is played on this page.
  std::shared_ptr<const AudioClip> ClipFor(const std::string& name) {
    // The lookup inserts an empty pointer for a new name, and the reference lets the block below
    // fill that same slot.
    auto& clip = clips_[name];
    if (!clip) {
      clip = std::make_shared<AudioClip>(AudioClip{name, name == "music"
                                                             ? services::SoundBank::Music()
                                                             : services::SoundBank::Effect(name)});
    }
    return clip;
  }

 private:
  int pages_;
  // Points at the journey's page number, which must outlive the scene, since the reload reads it
  // back.
  int* page_;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

// The sounds offered along the bottom: every effect of the sound bank, then the music.
std::vector<std::string> SoundNames() {
  std::vector<std::string> names;
  for (const std::string_view name : services::SoundBank::EffectNames()) names.emplace_back(name);
  // This exact name is what ClipFor and the tap handler compare against to tell the music from an
  // effect.
  names.emplace_back("music");
  return names;
}

}  // namespace

// Counts entries, not drawn lines, so texts that wrap make the block taller.
constexpr int kTextLinesPerPage = 18;

int ArtPageCount(const Scene& scene) {
  const std::size_t count = AllSprites(scene.GetEngine()).size();
  // Rounds up: 49 sprites give (49 + 23) / 24 = 3 pages. With no sprites one empty art page
  // remains.
  return std::max(1, static_cast<int>((count + kPerPage - 1) / kPerPage));
}

int GalleryScene::PageCount(const Scene& scene, const std::vector<std::string>& texts) {
  const int textPages =
      static_cast<int>((texts.size() + kTextLinesPerPage - 1) / kTextLinesPerPage);
  // Empty texts add no page; the final 1 is the device page, so the total is at least 2.
  return ArtPageCount(scene) + textPages + 1;
}

namespace {

// The last pages: the texts of the game's language, and what the game runs on.
void BuildWordsPage(const Scene& scene, SceneObject& grid, int shown, int pages,
                    const std::vector<std::string>& texts, const platform::DeviceInfo& device) {
  // Tested first because the last page number also lies past the art pages and would otherwise
  // pass for a text page.
  if (shown == pages) {
    // What the game runs on, a field a line.
    float y = 300;
    for (const auto& [key, value] : device.Fields()) {
      SceneObject& field = grid.CreateChild(key);
      field.localPosition = {-235, y, 0};
      auto& label = field.Add<Label>("[FFD34D]" + key + "[-]  " + value, 18);
      label.align = TextAlign::Left;
      label.wrapWidth = 470;
      y -= 60;
    }
  } else if (shown > ArtPageCount(scene)) {
    // A page of texts, drawn with the game's font and markup, wrapped to the screen.
    const int first = (shown - ArtPageCount(scene) - 1) * kTextLinesPerPage;
    std::string lines;
    // The bound cuts the last text page short: with 40 texts, the third page starts at 36 and ends
    // at 39.
    for (int i = first;
         i < std::min<int>(first + kTextLinesPerPage, static_cast<int>(texts.size())); ++i) {
      lines += (lines.empty() ? "" : "\n") + texts[static_cast<std::size_t>(i)];
    }
    SceneObject& block = grid.CreateChild("Texts");
    block.localPosition = {-235, 0, 0};
    auto& label = block.Add<Label>(lines, 14);
    label.align = TextAlign::Left;
    label.wrapWidth = 470;
    label.lineSpacing = 1.25f;
  }
}

// The sounds, along the bottom, above the page halves so a tap plays rather than turns.
void BuildSoundButtons(Scene& scene, SceneObject& pager, GalleryPager& turn) {
  auto& speaker = pager.Add<AudioSource>();
  // The music has its own source, so stopping or looping it leaves the effects' speaker alone.
  auto& musicSource = scene.Create("Music").Add<AudioSource>();
  const std::vector<std::string> soundNames = SoundNames();
  const std::size_t count = soundNames.size();
  // Shares a 480-wide row equally: 12 sounds get 40 each, with centres from -220 to 220.
  const float spacing = count == 0 ? 0 : 480.0f / static_cast<float>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = soundNames[i];
    SceneObject& button = scene.Create("Play " + name);
    button.localPosition = {-240 + spacing * (static_cast<float>(i) + 0.5f), -415, 0};
    auto& face = button.Add<Sprite>("ui", "btn_wide_alt");
    face.size = {spacing - 6, 34};
    button.Add<Label>(name, 13);
    button.Add<BoxCollider>(Vec2{spacing - 6, 34});
    // The name is captured by value because it ends with the loop pass; the components are
    // captured by reference and must live as long as the button.
    button.Add<EventTrigger>().onTap.push_back([&turn, &speaker, &musicSource, name] {
      if (name != "music") {
        speaker.PlayOneShot(turn.ClipFor(name));
      } else if (musicSource.Playing() != nullptr) {
        musicSource.Stop();
      } else {
        musicSource.clip = turn.ClipFor(name);
        musicSource.loop = true;
        musicSource.Play();
      }
    });
  }
}

}  // namespace

void GalleryScene::Build(Scene& scene, services::Services& services,
                         const std::vector<std::string>& texts,
                         const platform::DeviceInfo& device) {
  Engine& engine = scene.GetEngine();
  scene.Create("Camera").Add<Camera>();
  const std::vector<Entry> entries = AllSprites(engine);
  const int pages = PageCount(scene, texts);
  int& page = services.journey.galleryPage;
  // Writes the clamped number back through the reference, so the pager also starts from a valid
  // page: a stored 12 with 9 pages becomes 9.
  page = std::clamp(page, 1, pages);
  const int shown = page;

  SceneObject& background = scene.Create("Background");
  background.Add<Sprite>("decor", "theme1_bg").MakePixelPerfect();

  SceneObject& title = scene.Create("Title");
  title.localPosition = {0, 405, 0};
  title.Add<Label>(
      "Sparkhollow art  [FFD34D]" + std::to_string(shown) + "/" + std::to_string(pages) + "[-]",
      26);

  SceneObject& grid = scene.Create("Grid");
  BuildWordsPage(scene, grid, shown, pages, texts, device);
  // Past the art pages this starts at the end of the list, so the tile loop does not run.
  const int first =
      shown > ArtPageCount(scene) ? static_cast<int>(entries.size()) : (shown - 1) * kPerPage;
  for (int i = first; i < std::min<int>(first + kPerPage, static_cast<int>(entries.size())); ++i) {
    const Entry& entry = entries[static_cast<std::size_t>(i)];
    const int slot = i - first;
    SceneObject& tile = grid.CreateChild(entry.atlas + "/" + entry.sprite);
    // Slot 5 is column 1, row 1: x = (1 - 1.5) * 108 = -54 and y = 300 - 122 = 178.
    tile.localPosition = {(static_cast<float>(slot % kColumns) - 1.5f) * kTile,
                          300 - static_cast<float>(slot / kColumns) * (kTile + 14), 0};
    SceneObject& plate = tile.CreateChild("Plate");
    auto& plateSprite = plate.Add<Sprite>("ui", "panel");
    plateSprite.size = {kTile - 6, kTile - 6};
    plateSprite.color.a = 0.3f;
    SceneObject& picture = tile.CreateChild("Picture");
    picture.localPosition = {0, 8, 0};
    auto& sprite = picture.Add<Sprite>(entry.atlas, entry.sprite);
    sprite.MakePixelPerfect();
    const float largest = std::max(sprite.size.x, sprite.size.y);
    // Only shrinks, keeping the proportions: a 200 x 100 sprite is scaled by 78 / 200 = 0.39,
    // while small ones stay at their own size.
    if (largest > kTile - 30) picture.localScale = Vec3{1, 1, 1} * ((kTile - 30) / largest);
    SceneObject& name = tile.CreateChild("Name");
    name.localPosition = {0, -kTile / 2 + 2, 0};
    auto& label = name.Add<Label>(entry.sprite, 10);
    label.color = {0.85f, 0.9f, 1, 1};
    label.wrapWidth = kTile - 6;
  }

  SceneObject& pager = scene.Create("Pager");
  auto& turn = pager.Add<GalleryPager>(pages, page);
  // The sign serves as both the side of the screen and the page step. The two 250-wide halves meet
  // at x = 0 without overlapping.
  for (const int side : {-1, 1}) {
    SceneObject& half = scene.Create(side < 0 ? "PreviousPage" : "NextPage");
    half.localPosition = {side * 125.0f, 0, 0};
    half.Add<BoxCollider>(Vec2{250, 890});
    half.Add<EventTrigger>().onTap.push_back([&turn, side] { turn.Turn(side); });
  }

  BuildSoundButtons(scene, pager, turn);
}

}  // namespace sparkhollow::screens
