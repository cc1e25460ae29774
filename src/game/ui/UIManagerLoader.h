#pragma once
// The window manager's loader class: external (non-package) URLs go through the load function set
// with UIManager::SetLoaderExtensionLoadFunc; without one they load nothing.
#include <memory>

#include "game/ui/ExternalTexture.h"
#include "platform/ui/UILoader.h"

namespace game {

class UIManagerLoader : public engine::ui::UILoader {
 public:
  const std::shared_ptr<ExternalTexture>& texture() const { return texture_; }

 protected:
  void LoadExternal() override;
  void FreeExternal() override;

 private:
  std::shared_ptr<ExternalTexture> texture_;
};

}  // namespace game
