#include "game/ui/UIManagerLoader.h"

#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UIRef.h"

namespace game {

void UIManagerLoader::LoadExternal() {
  const auto& load = UIManager::Singleton().loaderLoadFunc();
  if (!load) return;
  const std::string requested = url();
  engine::ui::UIRef<UIManagerLoader> me(this);
  load(
      requested,
      [me, requested](std::shared_ptr<ExternalTexture> texture) {
        UIManagerLoader* loader = me.Get();
        // The loader may have been given another URL (or none) while the image was on its way.
        if (!loader || loader->url() != requested || !texture) return;
        loader->texture_ = std::move(texture);
        loader->SetFailed(false);
        // The texture's url names the picture in the resource store.
        loader->ShowTexture(loader->texture_->url, {loader->texture_->width, loader->texture_->height});
      },
      [me, requested](const std::string& error) {
        engine::Log::Error("load " + requested + " failed: " + error);
        if (UIManagerLoader* loader = me.Get()) loader->SetFailed(true);
      });
}

void UIManagerLoader::FreeExternal() {
  if (texture_) --texture_->refCount;
  texture_.reset();
}

}  // namespace game
