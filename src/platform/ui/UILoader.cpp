#include "platform/ui/UILoader.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIPackage.h"

namespace engine::ui {

UILoader::UILoader() : UIComponent(ObjectKind::Loader) { SetOpaque(true); }

UILoader::~UILoader() = default;

UIComponent* UILoader::component() const { return dynamic_cast<UIComponent*>(content()); }

void UILoader::SetUrl(std::string_view url) {
  // The same URL is ignored even after a failed load; to try again, set another URL or an empty
  // one in between.
  if (url == url_) return;
  // Runs before url_ changes, so a FreeExternal override still sees the URL it is releasing.
  ClearContent();
  url_ = url;
  failed_ = false;
  if (url_.empty()) return;
  if (url_.rfind("ui://", 0) != 0) {
    // Set before the load, so that FreeExternal also follows a load that failed.
    external_ = true;
    LoadExternal();
    return;
  }
  auto content = UIPackage::CreateObjectFromURL(url_);
  if (!content) {
    Log::Errorf("UILoader \"{}\": nothing to show for url \"{}\"", name(), url_);
    failed_ = true;
    return;
  }
  AddChild(content);
  if (autoSize_) SetSize(content->width(), content->height());
  LayoutContent();
}

void UILoader::LoadExternal() {
  Texture2DRef texture = Resources::LoadTexture(url_);
  if (!texture) {
    Log::Errorf("UILoader \"{}\": no texture at \"{}\"", name(), url_);
    failed_ = true;
    return;
  }
  ShowTexture(url_, {static_cast<float>(texture->width()), static_cast<float>(texture->height())});
}

void UILoader::ShowTexture(std::string resourcePath, Vector2 size) {
  renderTexture_.reset();
  texturePath_ = std::move(resourcePath);
  // If either side is missing, both are taken from the texture: {0, 50} with a 256 x 128 texture
  // becomes {256, 128}.
  if ((size.x <= 0 || size.y <= 0) && !texturePath_.empty())
    if (Texture2DRef t = Resources::LoadTexture(texturePath_))
      size = {static_cast<float>(t->width()), static_cast<float>(t->height())};
  textureSize_ = size;
  if (autoSize_ && size.x > 0 && size.y > 0) SetSize(size.x, size.y);
}

void UILoader::ShowRenderTexture(RenderTextureRef texture) {
  texturePath_.clear();
  renderTexture_ = std::move(texture);
  textureSize_ = renderTexture_ ? Vector2{static_cast<float>(renderTexture_->width()),
                                          static_cast<float>(renderTexture_->height())}
                                : Vector2{};
}

void UILoader::SetFill(std::optional<LoaderFillType> f) {
  fill_ = f;
  LayoutContent();
}

void UILoader::SetAlign(AlignType a, VertAlignType v) {
  align_ = a;
  vAlign_ = v;
  LayoutContent();
}

void UILoader::LayoutContent() {
  UIObject* c = content();
  if (!c) return;
  bool image = c->kind() == ObjectKind::Image;
  LoaderFillType fill = fill_.value_or(image ? LoaderFillType::ScaleFree : LoaderFillType::None);
  // The built size is the base, not the current one, because an earlier pass may have resized an
  // image; otherwise a change of fill would start from the stretched size.
  Vector2 source = c->sourceSize();
  if (source.x <= 0 || source.y <= 0) source = c->size();
  float w = source.x, h = source.y;
  if (fill == LoaderFillType::ScaleFree) {
    w = width(), h = height();
  } else if (fill == LoaderFillType::Scale && source.x > 0 && source.y > 0) {
    // The smaller ratio keeps the whole content inside: a 100 x 100 source in a 200 x 100 loader
    // gets k = min(2, 1) = 1 and stays 100 x 100; centred, it sits at x 50.
    float k = std::min(width() / source.x, height() / source.y);
    w = source.x * k, h = source.y * k;
  }
  // Images are resized; components are scaled, so their own layout stays as built.
  if (image) {
    c->SetSize(w, h);
    c->SetScale(1, 1);
  } else {
    c->SetScale(source.x > 0 ? w / source.x : 1, source.y > 0 ? h / source.y : 1);
  }
  float x = align_ == AlignType::Left ? 0 : align_ == AlignType::Center ? (width() - w) * 0.5f : width() - w;
  float y = vAlign_ == VertAlignType::Top      ? 0
            : vAlign_ == VertAlignType::Middle ? (height() - h) * 0.5f
                                               : height() - h;
  c->SetXY(x, y);
}

void UILoader::ClearContent() {
  if (external_) FreeExternal();
  external_ = false;
  texturePath_.clear();
  renderTexture_.reset();
  textureSize_ = {};
  RemoveChildren(0, -1, true);
}

void UILoader::OnSizeChanged(float, float) { LayoutContent(); }

void UILoader::SetModel(GameObject* model, float parameter) {
  model_ = Handle<GameObject>(model);
  modelParameter_ = parameter;
}

void UILoader::ClearModel() {
  model_ = Handle<GameObject>();
  renderData.reset();
}

GameObject* UILoader::model() const { return model_.Get(); }

void UILoader::Dispose() {
  if (IsDisposed()) return;
  // Done here and not in the destructor, where a virtual call would no longer reach a subclass's
  // FreeExternal.
  if (external_) FreeExternal();
  external_ = false;
  ClearModel();
  UIComponent::Dispose();
}

}  // namespace engine::ui
