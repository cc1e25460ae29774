#pragma once
// Builds UI objects from package items, with extensions per item URL: a replacement class for the
// item (it must derive from the item kind's class) and creation callbacks called with every new
// object of that URL right after it is built; and a replacement class for all loaders.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/ui/UITypes.h"

namespace engine::ui {

class UIObject;
class UILoader;
struct UIPackageItem;
struct UIChildDesc;

class UIObjectFactory {
 public:
  using ClassCreator = std::function<std::shared_ptr<UIObject>()>;
  using CreationCallback = std::function<void(const std::shared_ptr<UIObject>& created)>;
  using LoaderCreator = std::function<std::shared_ptr<UILoader>()>;

  static void SetPackageItemExtension(std::string_view url, ClassCreator creator);
  // Returns an id for RemoveCreationCallback.
  static int AddCreationCallback(std::string_view url, CreationCallback callback);
  static void RemoveCreationCallback(int id);
  static void SetLoaderExtension(LoaderCreator creator);
  static void ClearExtensions();

  // A new, empty object of a kind (the loader extension applies to loaders).
  static std::shared_ptr<UIObject> NewObject(ObjectKind kind);
  // Builds an item (children, controllers, relations, transitions), then runs its callbacks. Null
  // (logged) on a missing nested item or nesting deeper than 32 levels.
  static std::shared_ptr<UIObject> CreateFromItem(const std::shared_ptr<const UIPackageItem>& item);
};

}  // namespace engine::ui
