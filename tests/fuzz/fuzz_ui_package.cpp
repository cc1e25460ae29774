// A UI package from outside: parse any bytes as a package, then build every item it holds, put
// each on the stage, tap it and dispose it. Nothing may crash, hang or throw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  using namespace engine::ui;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UIPackage::RemoveAllPackages();
  if (UIPackage* package = UIPackage::AddPackageFromText(text, "fuzz")) {
    auto& stage = UIStage::Instance();
    for (const auto& item : package->items()) {
      auto object = package->CreateObject(item->name);
      if (!object) continue;
      stage.root().AddChild(object);
      stage.TapUI({object->x() + 1, object->y() + 1});
      object->SetSize(object->width() + 10, object->height() + 10);
      object->Dispose();
    }
  }
  UIPackage::RemoveAllPackages();
  return 0;
}
