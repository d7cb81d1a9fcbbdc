#include "ui/notice.h"

#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "ui/widgets.h"

namespace sparkhollow::ui {

using platform::SceneObject;

namespace {

// The card's size in design units: room for six lines of the notice's words.
constexpr platform::Vec2 kCard{480, 240};
constexpr float kTextSize = 23;

}  // namespace

void ShowNotice(platform::Engine& engine, const std::string& text, float seconds, float y) {
  SceneObject& root = engine.PersistentRoot();
  for (const auto& child : root.Children()) {
    if (child->Name() == "Notice") child->Destroy();
  }
  SceneObject& card = root.CreateChild("Notice");
  card.localPosition = {0, y, 0};
  card.Add<platform::Sprite>("ui", "toast").size = kCard;
  SceneObject& words =
      WrappedLabel(card, "NoticeLabel", {0, 0, 0}, kTextSize, kCard.x - 40, kCard.y - 30);
  words.Get<platform::Label>()->text = text;
  engine.Invoke(
      seconds, [&card] { card.Destroy(); }, &card);
  engine.RequestFrame();
}

}  // namespace sparkhollow::ui
