/*
 * Makes a package item build as a frosted-glass component. Register sets the class for the item's
 * URL and adds a creation callback, which runs OnConstructed on the new object to find its mask
 * and give it the shader.
 */
#include "game/ui/FrostedGlassComponent.h"

#include <map>
#include <string>

#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"

namespace game {

bool FrostedGlassComponent::Register(std::string_view package, std::string_view item) {
  const std::string url = engine::ui::UIPackage::GetItemURL(package, item);
  if (url.empty()) return false;
  // One creation callback per URL, however often the item is registered.
  static std::map<std::string, int> callbacks;
  // Without this removal, registering an item twice would run OnConstructed twice on each object
  // created from it.
  if (auto old = callbacks.find(url); old != callbacks.end()) {
    engine::ui::UIObjectFactory::RemoveCreationCallback(old->second);
  }
  engine::ui::UIObjectFactory::SetPackageItemExtension(
      url, [] { return std::make_shared<FrostedGlassComponent>(); });
  callbacks[url] = engine::ui::UIObjectFactory::AddCreationCallback(
      url, [](const std::shared_ptr<engine::ui::UIObject>& created) {
        if (auto* glass = dynamic_cast<FrostedGlassComponent*>(created.get())) glass->OnConstructed();
      });
  return true;
}

void FrostedGlassComponent::OnConstructed() {
  maskObj = GetChildAs<engine::ui::UIGraph>("mask");
  // An item without a graph named "mask" leaves maskObj empty and gets no shader.
  if (engine::ui::UIGraph* mask = maskObj.Get()) mask->SetShader(kShader);
}

}  // namespace game
