#include "platform/sdk/AdNetworkSettings.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;

void ReadText(const nlohmann::json& root, const char* key, std::string& out, std::string_view source) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else {
    Log::Errorf("ads settings: {}: \"{}\" must be a string; keeping \"{}\"", source, key, out);
  }
}

void ReadNumber(const nlohmann::json& root, const char* key, double low, double high, double& out,
                std::string_view source) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
      it->get<double>() > high) {
    Log::Errorf("ads settings: {}: \"{}\" must be a number from {} to {}; keeping {}", source, key, low, high,
                out);
    return;
  }
  out = it->get<double>();
}

}  // namespace

AdNetworkSettings AdNetworkSettings::Parse(std::string_view text, std::string_view source) {
  AdNetworkSettings settings;
  if (text.size() > kMaxBytes) {
    Log::Errorf("ads settings: {} is larger than {} bytes; using the defaults", source, kMaxBytes);
    return settings;
  }
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Errorf("ads settings: {} is not a JSON object; using the defaults", source);
    return settings;
  }
  ReadText(root, "sdkKey", settings.sdkKey, source);
  ReadText(root, "rewardedAdUnit", settings.rewardedAdUnit, source);
  ReadText(root, "interstitialAdUnit", settings.interstitialAdUnit, source);
  ReadNumber(root, "rewardedFill", 0, 1, settings.rewardedFill, source);
  ReadNumber(root, "interstitialFill", 0, 1, settings.interstitialFill, source);
  ReadNumber(root, "loadSeconds", 0, 3600, settings.loadSeconds, source);
  ReadNumber(root, "videoSeconds", 0, 3600, settings.videoSeconds, source);
  ReadNumber(root, "displayFailureRate", 0, 1, settings.displayFailureRate, source);
  return settings;
}

AdNetworkSettings AdNetworkSettings::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("ads settings: cannot read {}; using the defaults", path.string());
    return {};
  }
  std::string text;
  text.resize(kMaxBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return Parse(text, path.string());
}

}  // namespace engine
