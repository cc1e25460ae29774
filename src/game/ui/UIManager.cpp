#include "game/ui/UIManager.h"

#include <algorithm>
#include <cctype>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

namespace {
constexpr std::string_view kPackageRoot = "UI/";
}

void UIManager::Init() {
  if (isInit) return;
  isInit = true;
  curLanguage = engine::PreferenceStore::Instance().GetString(kLanguageKey, GetDefaultSysLanguage());
  ApplyTextDirection();
  LoadPackage("Base");
  EventDispatcher::Singleton().AddListener(EventID::WindowOpenAnimationCmp, this, &UIManager::OnNewWinEvent);
  EventDispatcher::Singleton().AddListener(EventID::WindowClose, this, &UIManager::OnNewWinEvent);
}

std::string UIManager::GetDefaultSysLanguage() {
  // Traditional Chinese devices read English: the game's Chinese texts are Simplified.
  return engine::Application::systemLanguage() == "chinese" ? "chinese" : "english";
}

void UIManager::SetLanguage(std::string lang) {
  curLanguage = std::move(lang);
  ApplyTextDirection();
  engine::PreferenceStore::Instance().SetString(kLanguageKey, curLanguage);
}

void UIManager::ApplyTextDirection() {
  std::string lower = curLanguage;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  rightToLeft_ = lower.starts_with("ar");
}

void UIManager::LoadPackage(std::string_view name) {
  if (IsPackageLoaded(name)) return;
  packages_.emplace_back(std::string(name), std::string(kPackageRoot) + std::string(name));
}

void UIManager::UnloadPackage(std::string_view name) {
  std::erase_if(packages_, [name](const auto& package) { return package.first == name; });
}

void UIManager::RemovePackage(std::string_view name) {
  if (name.empty()) {
    engine::Log::Error("RemovePackage,packageName is null");
    return;
  }
  UnloadPackage(name);
}

bool UIManager::IsPackageLoaded(std::string_view name) const {
  return std::any_of(packages_.begin(), packages_.end(), [name](const auto& p) { return p.first == name; });
}

std::string UIManager::GetPackagePath(std::string_view name) const {
  for (const auto& [packageName, path] : packages_) {
    if (packageName == name) return path;
  }
  return {};
}

std::vector<std::string> UIManager::LoadedPackages() const {
  std::vector<std::string> names;
  names.reserve(packages_.size());
  for (const auto& package : packages_) names.push_back(package.first);
  return names;
}

std::string UIManager::GetItemUrl(std::string_view package, std::string_view item) const {
  if (item.empty() || !IsPackageLoaded(package)) return {};
  return "ui://" + std::string(package) + "/" + std::string(item);
}

void UIManager::SetExtension(std::string_view package, std::string_view item, ExtensionKind kind,
                             SharedCreationHook ext) {
  const std::string url = GetItemUrl(package, item);
  if (url.empty()) return;
  extensions_[url] = Extension{kind, std::move(ext)};
}

void UIManager::SetUIButtonExtension(std::string_view package, std::string_view item,
                                     SharedCreationHook ext) {
  SetExtension(package, item, ExtensionKind::Button, std::move(ext));
}

void UIManager::SetUIComponentExtension(std::string_view package, std::string_view item,
                                        SharedCreationHook ext) {
  SetExtension(package, item, ExtensionKind::Component, std::move(ext));
}

const UIManager::Extension* UIManager::FindExtension(std::string_view itemUrl) const {
  auto it = extensions_.find(itemUrl);
  return it == extensions_.end() ? nullptr : &it->second;
}

bool UIManager::NotifyCreated(std::string_view itemUrl, const UIObjectRef& object) const {
  const Extension* extension = FindExtension(itemUrl);
  if (!extension || !extension->hook || !*extension->hook) return false;
  // Held: the hook may replace its own registration while it runs.
  const SharedCreationHook hook = extension->hook;
  (*hook)(object);
  return true;
}

bool UIManager::NotifyCreated(std::string_view package, std::string_view item,
                              const UIObjectRef& object) const {
  const std::string url = GetItemUrl(package, item);
  return !url.empty() && NotifyCreated(url, object);
}

bool UIManager::IsWindowOpen(std::string_view name) const { return false; }

std::string UIManager::GetTopWindow() const { return {}; }

void UIManager::Update() {
  if (haveNewWinEvent <= 0) return;
  if (--haveNewWinEvent == 0) {
    EventDispatcher::Singleton().DispatchEvent(EventID::TopWindowUpdate, std::any(GetTopWindow()));
  }
}

void UIManager::Reset() {
  if (isInit) {
    EventDispatcher::Singleton().RemoveListener(EventID::WindowOpenAnimationCmp, this,
                                                &UIManager::OnNewWinEvent);
    EventDispatcher::Singleton().RemoveListener(EventID::WindowClose, this, &UIManager::OnNewWinEvent);
  }
  isInit = false;
  curLanguage = "chinese";
  homePopups.Clear();
  packages_.clear();
  extensions_.clear();
  haveNewWinEvent = 0;
  buttonAudio_.reset();
  buttonAudioVolume_ = 1.0f;
  rightToLeft_ = false;
}

}  // namespace game
