#pragma once
// A loader shows content by URL: "ui://Package/Item" builds that item as its content; any other URL
// goes to LoadExternal (a subclass installed through the object factory loads it; the plain
// loader shows the texture at that resource path). It can also show a texture directly: a
// picture by resource path, or a camera's render texture. In model mode it shows a 3D scene object
// that the renderer draws through the loader.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/UIComponent.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The content is the loader's only child, so it takes part in coordinates and hit testing.
class UILoader : public UIComponent {
 public:
  UILoader();
  ~UILoader() override;

  const std::string& url() const { return url_; }
  // Loads at once; an unknown ui:// URL logs and leaves the loader empty.
  void SetUrl(std::string_view url);
  std::string icon() const override { return url_; }
  void SetIcon(std::string_view url) override { SetUrl(url); }

  // The content built from a ui:// URL (an image, a component...); null when empty.
  UIObject* content() const { return GetChildAt(0); }
  UIComponent* component() const;
  // Size the loader to its content when loaded.
  bool autoSize() const { return autoSize_; }
  void SetAutoSize(bool a) { autoSize_ = a; }
  // Fitting of the content: by default images are stretched (scaleFree) and components keep their
  // size (none); content smaller than the loader is placed by the alignment.
  std::optional<LoaderFillType> fill() const { return fill_; }
  void SetFill(std::optional<LoaderFillType> f);
  AlignType align() const { return align_; }
  VertAlignType verticalAlign() const { return vAlign_; }
  void SetAlign(AlignType a, VertAlignType v);
  // An external load failed (set by LoadExternal implementations).
  bool failed() const { return failed_; }
  void SetFailed(bool f) { failed_ = f; }

  // A texture as content, placed by fill and alignment like an image (`size`: its size in pixels;
  // zero takes the texture's own). Cleared by the next URL.
  void ShowTexture(std::string resourcePath, Vector2 size = {});
  void ShowRenderTexture(RenderTextureRef texture);
  const std::string& texturePath() const { return texturePath_; }
  const RenderTextureRef& renderTexture() const { return renderTexture_; }
  Vector2 textureSize() const { return textureSize_; }

  // Model mode: shows `model` (a scene object) with a renderer parameter (its scale in the UI).
  void SetModel(GameObject* model, float parameter = 1.0f);
  void ClearModel();
  GameObject* model() const;
  float modelParameter() const { return modelParameter_; }
  // Data the renderer keeps for the model view; the model does nothing with it.
  std::shared_ptr<void> renderData;

  void Dispose() override;

 protected:
  virtual void LoadExternal();
  virtual void FreeExternal() {}
  void OnSizeChanged(float oldWidth, float oldHeight) override;

 private:
  void ClearContent();
  void LayoutContent();

  std::string url_, texturePath_;
  RenderTextureRef renderTexture_;
  Vector2 textureSize_;
  Handle<GameObject> model_;
  float modelParameter_ = 1.0f;
  std::optional<LoaderFillType> fill_;
  AlignType align_ = AlignType::Left;
  VertAlignType vAlign_ = VertAlignType::Top;
  bool autoSize_ = false, failed_ = false, external_ = false;
};

}  // namespace engine::ui
