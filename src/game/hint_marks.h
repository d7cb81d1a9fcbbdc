#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/hint_explanation.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::game {

class BoardView;
class LevelSession;

// The explanation of a hint on the board: over each side of the opened piece that must be open a
// lit connector towards the neighbour forcing it, over each side that must stay shut a bar on
// the edge, an outline around each neighbour the explanation names, and the reasons in words
// in the line under the board. They stay a few seconds, then fade (or go at once with the
// animation switched off), and the next tap on the board takes them away.
class HintMarks : public platform::ComponentOf<HintMarks> {
 public:
  // How long the marks stand at full strength, then how long they take to fade.
  static constexpr float kShownSeconds = 4.0f;
  static constexpr float kFadeSeconds = 0.8f;

  // The line under the board that says the reasons in words.
  platform::Label* line = nullptr;
  // The marks fade out; with the animation off they go at once when their time is up.
  bool fades = true;

  // Puts up the marks of `explanation` around its square, on the cells `view` lays out on a
  // board whose edges wrap when `wraps`, and `words` in the line.
  void Show(const HintExplanation& explanation, const BoardView& view, bool wraps,
            const std::string& words);
  // Takes the marks and the line away at once.
  void Clear();
  // True while the marks are on the board.
  bool Showing() const { return left_ > 0; }

  // Counts the marks' time down and fades them.
  void Update(float dt) override;
  void Remap(const platform::ObjectRemap& remap) override;

 private:
  void SetAlpha(float alpha);

  float left_ = 0;  // seconds until the marks are gone
};

// The reasons of an explanation in the player's words, from the texts `text` gives by key
// ("Why this way: the border above and the shut side on the right.").
std::string HintWords(const HintExplanation& explanation,
                      const std::function<std::string(std::string_view)>& text);

// Explains the hint just opened at `square` on the session's board, as the view draws it: the
// marks and the line (made on the first hint of the scene, under the board's field), in the
// words `text` gives.
void ShowHintExplanation(platform::Engine& engine, const LevelSession& session,
                         const BoardView& view, const Point& square,
                         const std::function<std::string(std::string_view)>& text);

// Takes a hint's explanation off the board, when one is shown.
void ClearHintExplanation(platform::Engine& engine);

}  // namespace sparkhollow::game
