#pragma once

namespace sparkhollow::platform {

// A screen's controller that answers the device's back key (Escape on a desktop). The back-key
// router (ui::BackKey), present on every screen, hands the key to the loaded scene's handler.
class BackHandler {
 public:
  virtual ~BackHandler() = default;

  // The back key came up while this controller's scene is loaded.
  virtual void OnBackKey() = 0;
};

}  // namespace sparkhollow::platform
