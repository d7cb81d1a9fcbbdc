#include "platform/engine/keyboard_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/focus_skip.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::platform {
namespace {

// The ring stands this far outside the button, in design units, and rounds its corners with
// this radius (less on a small button).
constexpr float kRingMargin = 7;
constexpr float kRingRadius = 22;

bool IsNavigationKey(Key key) {
  switch (key) {
    case Key::Tab:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::W:
    case Key::A:
    case Key::S:
    case Key::D:
    case Key::Enter:
    case Key::Space:
      return true;
    default:
      return false;
  }
}

Key ArrowOf(Key key) {
  switch (key) {
    case Key::W:
      return Key::Up;
    case Key::A:
      return Key::Left;
    case Key::S:
      return Key::Down;
    case Key::D:
      return Key::Right;
    default:
      return key;
  }
}

Vec2 Centre(const PixelRect& box) { return box.topLeft + box.size * 0.5f; }

// True when the object carries a handler a tap would run.
bool IsButton(const SceneObject& object) {
  const auto* trigger = object.Get<EventTrigger>();
  const auto* collider = object.Get<BoxCollider>();
  return trigger != nullptr && trigger->enabled && collider != nullptr && collider->enabled;
}

void CollectButtons(SceneObject& object, std::vector<SceneObject*>& out) {
  if (!object.ActiveSelf() || object.PendingDestroy()) return;
  if (const auto* skip = object.Get<FocusSkip>(); skip != nullptr && skip->enabled) return;
  if (IsButton(object)) out.push_back(&object);
  for (const auto& child : object.Children()) CollectButtons(*child, out);
}

}  // namespace

// ---- The stops ------------------------------------------------------------------------

std::vector<KeyboardFocus::Stop> KeyboardFocus::CollectStops() const {
  std::vector<SceneObject*> buttons;
  CollectButtons(engine_.CurrentScene().Root(), buttons);
  CollectButtons(engine_.PersistentRoot(), buttons);
  const PixelRect view = engine_.View();
  std::vector<Stop> stops;
  for (SceneObject* button : buttons) {
    const auto& collider = *button->Get<BoxCollider>();
    const Transform2D world = button->WorldTransform();
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const float x : {-0.5f, 0.5f}) {
      for (const float y : {-0.5f, 0.5f}) {
        const Vec2 corner = engine_.WorldToScreen(world.Apply(
            {collider.center.x + x * collider.size.x, collider.center.y + y * collider.size.y}));
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
      }
    }
    const PixelRect box{low, high - low};
    if (box.size.x < 1 || box.size.y < 1) continue;  // a panel shrunk to nothing
    // A sheet over the whole view is the dimming behind a panel, not a button.
    if (box.size.x >= view.size.x * 0.98f && box.size.y >= view.size.y * 0.9f) continue;
    // Only what a tap on its centre would reach: on screen and not under another collider.
    if (engine_.HitTest(Centre(box)) != button) continue;
    stops.push_back({button, box});
  }
  // Reading order: rows from the top (centres within half a button's height share a row),
  // each row from the left.
  std::sort(stops.begin(), stops.end(),
            [](const Stop& a, const Stop& b) { return Centre(a.box).y < Centre(b.box).y; });
  std::vector<Stop> ordered;
  for (std::size_t start = 0; start < stops.size();) {
    const float rowY = Centre(stops[start].box).y;
    const float tolerance = stops[start].box.size.y * 0.5f;
    std::size_t end = start + 1;
    while (end < stops.size() && Centre(stops[end].box).y - rowY <= tolerance) ++end;
    std::stable_sort(
        stops.begin() + static_cast<long>(start), stops.begin() + static_cast<long>(end),
        [](const Stop& a, const Stop& b) { return Centre(a.box).x < Centre(b.box).x; });
    ordered.insert(ordered.end(), stops.begin() + static_cast<long>(start),
                   stops.begin() + static_cast<long>(end));
    start = end;
  }
  return ordered;
}

std::vector<SceneObject*> KeyboardFocus::Stops() const {
  std::vector<SceneObject*> objects;
  for (const Stop& stop : CollectStops()) objects.push_back(stop.object);
  return objects;
}

const KeyboardFocus::Stop* KeyboardFocus::Resolve(const std::vector<Stop>& stops) const {
  if (stops.empty()) return nullptr;
  for (const Stop& stop : stops) {
    if (stop.object == focused_) return &stop;
  }
  if (!hasLast_) return &stops.front();
  const auto distance = [this](const Stop& stop) {
    const Vec2 d = Centre(stop.box) - lastCentre_;
    return d.x * d.x + d.y * d.y;
  };
  return &*std::min_element(stops.begin(), stops.end(), [&](const Stop& a, const Stop& b) {
    return distance(a) < distance(b);
  });
}

void KeyboardFocus::Remember(const Stop& stop) const {
  lastCentre_ = Centre(stop.box);
  hasLast_ = true;
}

SceneObject* KeyboardFocus::Focused() const {
  const std::vector<Stop> stops = CollectStops();
  const Stop* stop = Resolve(stops);
  return stop != nullptr ? stop->object : nullptr;
}

// ---- Keys ------------------------------------------------------------------------------

void KeyboardFocus::Show() {
  visible_ = true;
  engine_.RequestFrame();
}

bool KeyboardFocus::HandleKey(const KeyEvent& key) {
  if (!IsNavigationKey(key.key)) return false;
  const std::vector<Stop> stops = CollectStops();
  const Stop* resolved = Resolve(stops);
  if (resolved == nullptr) return true;
  SceneObject* current = resolved->object;
  focused_ = current;
  Remember(*resolved);
  if (!visible_) {
    // The first key shows where the focus is; the next one moves or presses it.
    Show();
    return true;
  }
  engine_.RequestFrame();
  switch (key.key) {
    case Key::Enter:
    case Key::Space:
      engine_.PressByKey(*current, key.modifiers);
      return true;
    case Key::Tab: {
      const auto at = std::find_if(stops.begin(), stops.end(),
                                   [current](const Stop& stop) { return stop.object == current; });
      const auto index = static_cast<long>(at - stops.begin());
      const auto count = static_cast<long>(stops.size());
      const long next = (index + (key.Shift() ? count - 1 : 1)) % count;
      focused_ = stops[static_cast<std::size_t>(next)].object;
      Remember(stops[static_cast<std::size_t>(next)]);
      return true;
    }
    default:
      Move(stops, ArrowOf(key.key));
      return true;
  }
}

void KeyboardFocus::Move(const std::vector<Stop>& stops, Key direction) {
  const auto at = std::find_if(stops.begin(), stops.end(),
                               [this](const Stop& stop) { return stop.object == focused_; });
  if (at == stops.end()) return;
  const Vec2 from = Centre(at->box);
  // The nearest stop ahead, where a step to the side counts twice a step ahead. Only stops
  // more ahead than half as far aside count, so a neighbour in a row drawn a little higher is
  // not "up"; an arrow with nothing ahead leaves the focus where it is.
  const Stop* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Stop& stop : stops) {
    if (stop.object == focused_) continue;
    const Vec2 to = Centre(stop.box);
    const Vec2 delta = to - from;
    float ahead = 0;
    float aside = 0;
    switch (direction) {
      case Key::Up:
        ahead = -delta.y;
        aside = delta.x;
        break;
      case Key::Down:
        ahead = delta.y;
        aside = delta.x;
        break;
      case Key::Left:
        ahead = -delta.x;
        aside = delta.y;
        break;
      default:
        ahead = delta.x;
        aside = delta.y;
        break;
    }
    if (ahead < 1 || ahead < std::abs(aside) * 0.5f) continue;
    const float score = ahead + 2 * std::abs(aside);
    if (score < bestScore) {
      bestScore = score;
      best = &stop;
    }
  }
  if (best == nullptr) return;
  focused_ = best->object;
  Remember(*best);
}

void KeyboardFocus::Forget(const SceneObject* hierarchy) {
  if (hierarchy == nullptr) {
    focused_ = nullptr;
    hasLast_ = false;
    return;
  }
  for (const SceneObject* up = focused_; up != nullptr; up = up->Parent()) {
    if (up == hierarchy) {
      focused_ = nullptr;
      return;
    }
  }
}

// ---- The ring ----------------------------------------------------------------------------

PixelRect KeyboardFocus::RingRect() const {
  if (!visible_) return {};
  const std::vector<Stop> stops = CollectStops();
  const Stop* stop = Resolve(stops);
  if (stop == nullptr) return {};
  // While the remembered button is on screen its place is the one to come back to.
  if (stop->object == focused_) Remember(*stop);
  const float margin =
      kRingMargin * (engine_.WorldToScreen({1, 0}).x - engine_.WorldToScreen({0, 0}).x);
  return {stop->box.topLeft - Vec2{margin, margin}, stop->box.size + Vec2{margin, margin} * 2};
}

void KeyboardFocus::Draw(Backend& backend) const {
  const PixelRect ring = RingRect();
  if (ring.size.x <= 0 || ring.size.y <= 0) return;
  const float unit = engine_.WorldToScreen({1, 0}).x - engine_.WorldToScreen({0, 0}).x;
  // Four quarter rings at the corners and four straight pieces between them, so the ring keeps
  // one width on a button of any shape.
  // On whole pixels, so the pieces meet without a seam.
  const Vec2 low{std::round(ring.topLeft.x), std::round(ring.topLeft.y)};
  const Vec2 high{std::round(ring.topLeft.x + ring.size.x),
                  std::round(ring.topLeft.y + ring.size.y)};
  const float r =
      std::round(std::min({kRingRadius * unit, (high.x - low.x) / 2, (high.y - low.y) / 2}));
  const Color colour{1, 1, 1, 1};
  const auto corner = [&](Vec2 centre, bool flipX, bool flipY) {
    backend.DrawImage({"ui", "focus_corner", centre, {r, r}, 0, flipX, flipY, colour});
  };
  corner({low.x + r / 2, low.y + r / 2}, false, false);
  corner({high.x - r / 2, low.y + r / 2}, true, false);
  corner({low.x + r / 2, high.y - r / 2}, false, true);
  corner({high.x - r / 2, high.y - r / 2}, true, true);
  const float across = high.x - low.x - 2 * r;
  const float down = high.y - low.y - 2 * r;
  const float middleX = (low.x + high.x) / 2;
  const float middleY = (low.y + high.y) / 2;
  if (across >= 0.5f) {
    backend.DrawImage(
        {"ui", "focus_edge", {middleX, low.y + r / 2}, {across, r}, 0, false, false, colour});
    backend.DrawImage(
        {"ui", "focus_edge", {middleX, high.y - r / 2}, {across, r}, 0, false, true, colour});
  }
  if (down >= 0.5f) {
    backend.DrawImage(
        {"ui", "focus_side", {low.x + r / 2, middleY}, {r, down}, 0, false, false, colour});
    backend.DrawImage(
        {"ui", "focus_side", {high.x - r / 2, middleY}, {r, down}, 0, true, false, colour});
  }
}

}  // namespace sparkhollow::platform
