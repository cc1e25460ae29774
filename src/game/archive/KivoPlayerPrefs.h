#pragma once
// A key-value store kept in memory as one JSON object. Nothing is written anywhere: a caller that wants
// the values to outlive the process saves ToJson() itself and feeds it back through Serialize.
// Reads never convert between JSON types: an integer member read as a float gives the default.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class KivoPlayerPrefs {
 public:
  KivoPlayerPrefs() = delete;

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  // Sets the member to null; the key stays in the document.
  static void DeleteKey(std::string_view key);
  static void Clear();

  static std::string ToJson();

  // Replaces the whole document. Text that is not a JSON object (bad syntax, an array, nesting deeper
  // than kMaxDepth) is refused with a logged error and the current document stays.
  static void Serialize(std::string_view json);
  static void Serialize(const std::string& json) { Serialize(std::string_view(json)); }
  static void Serialize(const char* json) { Serialize(std::string_view(json ? json : "")); }
  static void Serialize(const nlohmann::json& document);

  // Deeper documents could exhaust the stack when written out again.
  static constexpr int kMaxDepth = 256;

 private:
  static nlohmann::json& sJsonRoot();
};

}  // namespace game
