/*
 * Holds the process-wide request settings and the certificate bundle derived from them. Configure
 * replaces both, and WebRequest::Send copies both into its transfer, so a change reaches only
 * requests sent after it. A null bundle means the system store alone.
 */
#include "platform/net/NetSettings.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "platform/core/Log.h"
#include "platform/res/Files.h"

#ifndef ROADBRAWL_VERSION
#define ROADBRAWL_VERSION "0.1.0"
#endif

namespace engine {

namespace {

struct State {
  // The user agent is filled in here as well as in Configure, so requests sent before any
  // Configure carry one too.
  NetSettings settings = [] {
    NetSettings defaults;
    defaults.userAgent = "Roadbrawl/" ROADBRAWL_VERSION;
    return defaults;
  }();
  std::shared_ptr<const std::string> trustBundle;
};

State& S() {
  static State state;
  return state;
}

#ifndef __EMSCRIPTEN__
constexpr std::size_t kMaxCaFileBytes = 4 * 1024 * 1024;

std::string SystemBundlePath() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  // Prefers the bundle path libcurl itself reports; the fixed path serves when libcurl names none.
  if (info && info->cainfo && *info->cainfo) return info->cainfo;
  return "/etc/ssl/certs/ca-certificates.crt";
}

std::string ReadText(const std::filesystem::path& path) {
  auto bytes = files::ReadAll(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
#endif

}  // namespace

void Net::Configure(const NetSettings& settings) {
  State& s = S();
  s.settings = settings;
  if (s.settings.userAgent.empty()) s.settings.userAgent = "Roadbrawl/" ROADBRAWL_VERSION;
  // Dropped before the file is checked, so each early return below leaves the system store only,
  // not the bundle of an earlier call.
  s.trustBundle.reset();
  if (settings.extraCaFile.empty()) return;
#ifdef __EMSCRIPTEN__
  // The page's requests are the browser's, checked against the browser's own trust store.
  Log::Infof("net: the extra certificate file {} does not apply in the browser, which trusts its own store",
             settings.extraCaFile.string());
#else
  std::error_code ec;
  const auto size = std::filesystem::file_size(settings.extraCaFile, ec);
  // A file of exactly 4194304 bytes still passes; the size is checked before anything is read into
  // memory.
  if (ec || size > kMaxCaFileBytes) {
    Log::Errorf("net: cannot use the extra certificate file {}: {}", settings.extraCaFile.string(),
                ec ? ec.message() : "too large");
    return;
  }
  const std::string extra = ReadText(settings.extraCaFile);
  if (extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    Log::Errorf("net: the extra certificate file {} holds no PEM certificate; trusting the system store only",
                settings.extraCaFile.string());
    return;
  }
  std::string bundle = ReadText(SystemBundlePath());
  // A PEM header must begin its own line; without this newline the first extra certificate could
  // run on from the last system one.
  if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
  bundle += extra;
  // A new string is made instead of editing the old one, because transfers already sent may still
  // share the previous bundle.
  s.trustBundle = std::make_shared<const std::string>(std::move(bundle));
  Log::Infof("net: trusting the certificates of {} besides the system store", settings.extraCaFile.string());
#endif
}

const NetSettings& Net::Settings() { return S().settings; }

std::shared_ptr<const std::string> Net::TrustBundle() { return S().trustBundle; }

}  // namespace engine
