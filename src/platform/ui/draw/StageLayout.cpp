/*
 * Walks the stage's tree depth first and turns each shown object into a JSON entry, parents before
 * their children, then returns the document as text or writes that text to a file.
 */
#include "platform/ui/draw/StageLayout.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIStage.h"

namespace engine::ui {
namespace {

// A hidden, inactive, disposed or fully transparent object ends the walk here, so its whole
// subtree is left out too.
void Walk(const UIObject& o, const std::string& path, nlohmann::json& out) {
  if (!o.visible() || !o.active() || o.IsDisposed() || o.alpha() <= 0.0f) return;
  const UIStage& stage = UIStage::Instance();
  const float s = stage.contentScale();
  // The inverted start values let the first corner set both bounds.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector2 corner :
       {Vector2{0, 0}, Vector2{o.width(), 0}, Vector2{o.width(), o.height()}, Vector2{0, o.height()}}) {
    const Vector2 g = o.LocalToGlobal(corner);
    const float px = stage.origin().x + g.x * s, py = stage.origin().y + g.y * s;
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  nlohmann::json entry = {
      {"path", path}, {"kind", ObjectKindName(o.kind())}, {"rect", {x0, y0, x1 - x0, y1 - y0}}};
  if (o.kind() == ObjectKind::Text || o.kind() == ObjectKind::Button) entry["text"] = o.text();
  if (const auto* image = dynamic_cast<const UIImage*>(&o)) entry["texture"] = image->texture();
  out.push_back(std::move(entry));
  if (const auto* component = dynamic_cast<const UIComponent*>(&o)) {
    int index = 0;
    for (const auto& child : component->children()) {
      // The index counts hidden siblings as well, so an unnamed third child stays "#2" whether or
      // not the first two are shown.
      const std::string name = child->name().empty() ? "#" + std::to_string(index) : child->name();
      Walk(*child, path + "/" + name, out);
      ++index;
    }
  }
}

}  // namespace

std::string StageLayoutJson() {
  UIStage& stage = UIStage::Instance();
  nlohmann::json doc = {{"screen", {stage.screenSize().x, stage.screenSize().y}},
                        {"scale", stage.contentScale()},
                        {"origin", {stage.origin().x, stage.origin().y}},
                        {"objects", nlohmann::json::array()}};
  Walk(stage.root(), "root", doc["objects"]);
  return doc.dump(1);
}

bool WriteStageLayout(const std::string& path) {
  std::ofstream out(path);
  out << StageLayoutJson() << "\n";
  // A failed open leaves the stream failed through the write, so this one test covers both.
  if (!out) {
    Log::Errorf("cannot write the UI layout {}", path);
    return false;
  }
  return true;
}

}  // namespace engine::ui
