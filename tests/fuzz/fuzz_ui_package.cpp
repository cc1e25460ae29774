// A UI package from outside: parse any bytes as a package, then build every item it holds, put
// each on the stage, tap it, draw it (the UI pass's draw list, no GPU) and dispose it. Nothing may
// crash, hang or throw, and no vertex may be a NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/draw/UIRenderPass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  using namespace engine::ui;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static engine::GlyphAtlas atlas(16, 256);
  static UIRenderPass pass;
  UIPackage::RemoveAllPackages();
  if (UIPackage* package = UIPackage::AddPackageFromText(text, "fuzz")) {
    auto& stage = UIStage::Instance();
    for (const auto& item : package->items()) {
      auto object = package->CreateObject(item->name);
      if (!object) continue;
      stage.root().AddChild(object);
      stage.TapUI({object->x() + 1, object->y() + 1});
      object->SetSize(object->width() + 10, object->height() + 10);
      atlas.BeginFrame();
      for (const engine::UiVertex& v : pass.Build(atlas, stage.screenSize()).vertices())
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v))
          std::abort();
      object->Dispose();
    }
  }
  UIPackage::RemoveAllPackages();
  return 0;
}
