#include "ui/notice.h"

#include <vector>

#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::ui {

using platform::SceneObject;

namespace {

// The card's size in design units: room for six lines of the notice's words.
constexpr platform::Vec2 kCard{480, 240};
constexpr float kTextSize = 23;

// The characters of UTF-8 text: every byte but the continuation bytes.
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// The bytes of the first `count` characters of `text`.
std::size_t BytesOf(const std::string& text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t seen = 0; bytes < text.size(); ++bytes) {
    if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return bytes;
}

}  // namespace

std::string WithPath(const std::string& text, const std::filesystem::path& path,
                     std::size_t perLine) {
  const std::string whole = path.string();
  // The path's pieces, each up to and with its "/".
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start < whole.size();) {
    const std::size_t slash = whole.find('/', start);
    const std::size_t end = slash == std::string::npos ? whole.size() : slash + 1;
    pieces.push_back(whole.substr(start, end - start));
    start = end;
  }
  std::string out = text;
  std::size_t line = perLine;  // the text's own line counts as full: the path starts a new one
  for (std::string piece : pieces) {
    while (Characters(piece) > perLine) {
      const std::size_t cut = BytesOf(piece, perLine);
      out += "\n" + piece.substr(0, cut);
      piece.erase(0, cut);
      line = perLine;
    }
    if (line + Characters(piece) > perLine) {
      out += '\n';
      line = 0;
    }
    out += piece;
    line += Characters(piece);
  }
  return out;
}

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
  ThemePictures(engine, card);
  engine.Invoke(
      seconds, [&card] { card.Destroy(); }, &card);
  engine.RequestFrame();
}

}  // namespace sparkhollow::ui
