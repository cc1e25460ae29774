/*
 * Builds the ad network's settings by laying a JSON file's members over defaults computed from the
 * directory that holds the file. LoadOrCreate derives those defaults first, then either writes
 * them out when no file exists or passes the file's text to Parse with them as the base. Parse
 * checks the text as a whole, then member by member, so one bad member costs only its own value.
 * The ids issued as defaults and the ids accepted from a file are held to the same alphabets and
 * lengths.
 */
#include "platform/sdk/AdNetworkSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/res/JsonValues.h"

namespace engine {

namespace {

// Parse refuses text above this size, and LoadOrCreate reads at most one byte more than it.
constexpr std::size_t kMaxBytes = 64 * 1024;
// 64 characters here and 16 in kHexDigits: both divide 2^64 evenly, so the modulo in Issue favours
// no character.
constexpr std::string_view kKeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// The separator byte between the two parts keeps their boundary in the hash: "ab" + "c" and "a" +
// "bc" give different input.
std::uint64_t Fnv1a(std::string_view a, std::string_view b) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::string_view part : {a, std::string_view("\x1f"), b}) {
    for (unsigned char c : part) {
      h ^= c;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Advances the caller's `state` on every call, which is how Issue gets a new value for each
// character from one hash.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// `length` characters of `alphabet` (whose size is a power of two), drawn from the seed and tag.
std::string Issue(std::string_view seed, std::string_view tag, std::string_view alphabet,
                  std::size_t length) {
  // Nothing but the seed and tag enters here, so the same directory text gives the same ids on
  // every run, even if the file could not be written.
  std::uint64_t state = Fnv1a(seed, tag);
  std::string out;
  out.reserve(length);
  while (out.size() < length) out += alphabet[SplitMix(state) % alphabet.size()];
  return out;
}

// An absent member keeps `out` silently; one of the wrong type or form is logged and keeps it too.
// The type is tested before `valid` because get_ref throws on a value that is not a string.
void ReadId(const nlohmann::json& root, const char* key, bool (*valid)(std::string_view), const char* form,
            std::string& out, std::string_view source) {
  auto it = root.find(key);
  if (it == root.end()) return;
  if (it->is_string() && valid(it->get_ref<const std::string&>())) {
    out = it->get<std::string>();
  } else {
    Log::Errorf("ads settings: {}: \"{}\" must be {}; keeping the default", source, key, form);
  }
}

// Holds references and a view only, so it must not outlive the locals of Parse it is built from.
struct Reader {
  const nlohmann::json& root;
  std::string_view source;
  const std::vector<std::string>& huge;
};

void ReadNumber(const Reader& in, const char* key, double low, double high, double& out) {
  auto it = in.root.find(key);
  if (it == in.root.end()) return;
  // A number too large to represent arrives as a string whose text is listed in `huge`; it gets
  // its own message instead of being reported as a wrong type.
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    if (std::find(in.huge.begin(), in.huge.end(), text) != in.huge.end()) {
      Log::Errorf(
          "ads settings: {}: \"{}\" is {}, too large for a number (it must be from {} to {}); keeping {}",
          in.source, key, text, low, high, out);
      return;
    }
  }
  // Both bounds are inclusive. is_number comes first because get<double> throws on other types;
  // `true` is not a number here and is refused.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
      it->get<double>() > high) {
    Log::Errorf("ads settings: {}: \"{}\" must be a number from {} to {}; keeping {}", in.source, key, low,
                high, out);
    return;
  }
  out = it->get<double>();
}

}  // namespace

bool AdNetworkSettings::IsSdkKey(std::string_view text) {
  return text.size() == kSdkKeyLength && text.find_first_not_of(kKeyAlphabet) == std::string_view::npos;
}

bool AdNetworkSettings::IsAdUnit(std::string_view text) {
  return text.size() == kAdUnitLength && text.find_first_not_of(kHexDigits) == std::string_view::npos;
}

AdNetworkSettings AdNetworkSettings::Defaults(std::string_view seed) {
  AdNetworkSettings s;
  s.sdkKey = Issue(seed, "sdk", kKeyAlphabet, kSdkKeyLength);
  s.rewardedAdUnit = Issue(seed, "rewarded", kHexDigits, kAdUnitLength);
  s.interstitialAdUnit = Issue(seed, "interstitial", kHexDigits, kAdUnitLength);
  s.interstitialAdUnitIos = Issue(seed, "interstitial-ios", kHexDigits, kAdUnitLength);
  return s;
}

bool AdNetworkSettings::Parse(std::string_view text, std::string_view source, const AdNetworkSettings& base,
                              AdNetworkSettings& out) {
  // Copied before any check, so every early return leaves `out` equal to `base`, and the readers
  // below only overwrite members that pass.
  out = base;
  if (text.size() > kMaxBytes) {
    Log::Errorf("ads settings: {} is larger than {} bytes; using the defaults", source, kMaxBytes);
    return false;
  }
  std::vector<std::string> huge;
  const nlohmann::json root = json_values::ParseKeepingHugeNumbers(text, huge);
  if (root.is_discarded()) {
    Log::Errorf("ads settings: {} is not valid JSON ({}); using the defaults", source,
                json_values::ParseProblem(text));
    return false;
  }
  if (!root.is_object()) {
    Log::Errorf("ads settings: {} is not a JSON object but {} {}; using the defaults", source,
                root.is_array() ? "an" : "a", root.type_name());
    return false;
  }
  const Reader in{root, source, huge};
  // These texts repeat kSdkKeyLength and kAdUnitLength by hand and have to change with them.
  constexpr const char* kKeyForm = "86 letters, digits, '-' or '_'";
  constexpr const char* kUnitForm = "14 lowercase hexadecimal digits";
  ReadId(root, "sdkKey", &IsSdkKey, kKeyForm, out.sdkKey, source);
  ReadId(root, "rewardedAdUnit", &IsAdUnit, kUnitForm, out.rewardedAdUnit, source);
  ReadId(root, "interstitialAdUnit", &IsAdUnit, kUnitForm, out.interstitialAdUnit, source);
  ReadId(root, "interstitialAdUnitIos", &IsAdUnit, kUnitForm, out.interstitialAdUnitIos, source);
  ReadNumber(in, "rewardedFill", 0, 1, out.rewardedFill);
  ReadNumber(in, "interstitialFill", 0, 1, out.interstitialFill);
  ReadNumber(in, "loadSeconds", 0, 3600, out.loadSeconds);
  ReadNumber(in, "videoSeconds", 0, 1e9, out.videoSeconds);
  ReadNumber(in, "interstitialSeconds", 0, 1e9, out.interstitialSeconds);
  ReadNumber(in, "displayFailureRate", 0, 1, out.displayFailureRate);
  return true;
}

std::string AdNetworkSettings::ToJson() const {
  // ordered_json keeps the insertion order, so the file lists its members as below; the keys must
  // match those Parse reads.
  nlohmann::ordered_json root;
  root["sdkKey"] = sdkKey;
  root["rewardedAdUnit"] = rewardedAdUnit;
  root["interstitialAdUnit"] = interstitialAdUnit;
  root["interstitialAdUnitIos"] = interstitialAdUnitIos;
  root["rewardedFill"] = rewardedFill;
  root["interstitialFill"] = interstitialFill;
  root["loadSeconds"] = loadSeconds;
  root["videoSeconds"] = videoSeconds;
  root["interstitialSeconds"] = interstitialSeconds;
  root["displayFailureRate"] = displayFailureRate;
  return root.dump(2) + "\n";
}

AdNetworkSettings AdNetworkSettings::LoadOrCreate(const std::filesystem::path& path) {
  // The path is used as given, not made absolute, so another spelling of the same directory yields
  // other defaults. Valid ids already in the file take precedence over them.
  const AdNetworkSettings defaults = Defaults(path.parent_path().generic_string());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // An error here means the file's existence is unknown, so nothing is written that might
    // replace it.
    if (ec) {
      Log::Errorf("ads settings: cannot look for {} ({}); using the defaults", path.string(), ec.message());
      return defaults;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << defaults.ToJson();
    // Flushed before the test, so that a write failure still held back by buffering shows in the
    // stream state.
    out.flush();
    if (!out) {
      Log::Errorf("ads settings: cannot write {}; using the defaults", path.string());
    } else {
      Log::Infof("ads settings: wrote the defaults to {}", path.string());
    }
    return defaults;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("ads settings: cannot read {}; using the defaults", path.string());
    return defaults;
  }
  std::string text;
  // The extra byte reveals an oversized file without reading it whole: 70000 bytes on disk give
  // 65537 here, which Parse refuses, while exactly 65536 pass.
  text.resize(kMaxBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file ends the read early and sets the fail state; gcount still tells how many bytes
  // arrived.
  text.resize(static_cast<std::size_t>(in.gcount()));
  AdNetworkSettings settings;
  // The result can be ignored: on failure `settings` already equals `defaults`.
  Parse(text, path.string(), defaults, settings);
  return settings;
}

}  // namespace engine
