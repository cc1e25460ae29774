#pragma once
// Named text fields sent as a form body ("application/x-www-form-urlencoded"), in the order added.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
 public:
  static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

  void AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
  }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

  // "name=value&..." with every byte but letters, digits and "*-._" percent-encoded (spaces as "+").
  std::string Encode() const;
  static std::string EncodeComponent(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
