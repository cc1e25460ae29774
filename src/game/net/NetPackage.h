#pragma once
// The packages of the message protocol spoken through HttpManager: a small hierarchy whose
// subclasses add their own fields and fill them from, or write them to, JSON.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class INetPackage {
 public:
  virtual ~INetPackage() = default;
  // The package as JSON; the base has none (a null document).
  virtual nlohmann::json ToJson() const { return nullptr; }
  // Fills the fields from a document; the base reads nothing.
  virtual void SerializeFromJson(const nlohmann::json& document) {}
  // Parses `text` and hands the document to the form above. Text that is not JSON is logged and
  // changes nothing.
  void SerializeFromJson(std::string_view text);
};

// Conversions for packages that read their fields from text: the invariant decimal forms, nothing
// else (no spaces, no locale). Malformed or out-of-range text gives nullopt.
class StringConvertPackege : public INetPackage {
 public:
  static std::string To_string(std::string_view text) { return std::string(text); }
  static std::optional<double> To_double(std::string_view text);
  static std::optional<float> To_float(std::string_view text);
  // "true" or "false", in any case.
  static std::optional<bool> To_bool(std::string_view text);
  static std::optional<unsigned char> To_byte(std::string_view text);
  static std::optional<long long> To_long(std::string_view text);
  static std::optional<int> To_int(std::string_view text);
};

class HttpRevPackage;

class HttpPackage : public StringConvertPackege {
 public:
  // The message's path, appended to the server address.
  virtual std::string MessageAPI() const { return "Unknown"; }
};

class HttpSendPackage : public HttpPackage {
 public:
  // The package that receives this request's answer; none by default.
  virtual std::shared_ptr<HttpRevPackage> RelevantRevPackage() { return nullptr; }
};

class HttpRevPackage : public HttpPackage {};

class HttpPublicPackage : public StringConvertPackege {};

class SocketPackage : public INetPackage {};

}  // namespace game
