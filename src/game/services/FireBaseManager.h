#pragma once
// Binding of the remote-configuration service: its analytics sink and its remote values. Switches
// on once, when the service reports its dependencies available; events logged before that are
// lost. Then fetches the remote values once per run and caches them as strings.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/services/AnalyticsValue.h"
#include "platform/sdk/RemoteConfigService.h"

namespace game {

class FireBaseManager {
 public:
  static void Init();
  static bool CanUse() { return isInit; }
  // `paras` null: the event has no parameters.
  static void LogEvent(std::string_view name, const Params* paras);

  // The cached remote value of `key` read as the type, or `defaultValue` when the key is missing
  // or its text does not read as that type (the latter is logged).
  static int GetRemoteConfigPara(std::string_view key, int defaultValue);
  static std::int64_t GetRemoteConfigPara(std::string_view key, std::int64_t defaultValue);
  static float GetRemoteConfigPara(std::string_view key, float defaultValue);
  static bool GetRemoteConfigPara(std::string_view key, bool defaultValue);
  static std::string GetRemoteConfigPara(std::string_view key, std::string_view defaultValue);
  static std::string GetRemoteConfigPara(std::string_view key, const char* defaultValue) {
    return GetRemoteConfigPara(key, std::string_view(defaultValue));
  }

  static inline bool isInit = false;
  static inline std::map<std::string, std::string, std::less<>> remoteCfgCache;

  // Back to the state of a fresh process (tests run many sessions in one).
  static void Reset();

 private:
  static void OnDependencies(engine::DependencyStatus status);
  static void StartFetch();
  static void OnFetchComplete(engine::FetchTaskState state);
  static void OnRemoteDataReady();
  // Incremented by Reset so completions of an earlier session are ignored.
  static inline std::uint64_t session_ = 0;
};

}  // namespace game
