#include "screens/splash.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::SceneObject;
using platform::Sprite;

}  // namespace

void Splash::Start() {
  // The player's look from the first picture on: in high contrast the logo's outline version
  // on near-black.
  ui::ApplyStoredLook(GetEngine(), nullptr);
  // Once the logo is up, the menu's pictures are drawn unseen, so the menu comes up at once.
  GetEngine().Invoke(
      0.1f,
      [this] {
        if (SceneObject* warm = GetEngine().Find("MenuPictures")) warm->Show();
      },
      &Object());
  GetEngine().Invoke(
      0.5f, [this] { Load(); }, &Object());
}

void Splash::Load() { GetEngine().LoadScene("main"); }

void BuildSplashScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  // Only the logo on the night colour: the first picture of the app comes up at once.
  SceneObject& main = scene.Create("MainPanel");
  SceneObject& logo = main.CreateChild("logo");
  logo.localPosition = {0, 60, 0};
  logo.Add<Sprite>("decor", "logo").MakePixelPerfect();
  SceneObject& title = ui::LabelObject(main, "Title", {0, -50, 0}, 44, {460, 60});
  title.Get<platform::Label>()->text = services.Text("name");
  title.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
  // The main menu's pictures at the sizes the menu draws them, all but transparent.
  SceneObject& warm = main.CreateChild("MenuPictures");
  ui::ThemeDecor(warm, 1);
  for (const char* button : {"btn_play", "btn_settings", "btn_shop", "btn_share"})
    warm.CreateChild(button).Add<Sprite>("ui", button).MakePixelPerfect();
  for (Sprite* sprite : warm.GetAllInChildren<Sprite>()) sprite->SetAlpha(0.002f);
  warm.Hide();
  scene.Create("Splash").Add<Splash>().services = &services;
}

}  // namespace sparkhollow::screens
