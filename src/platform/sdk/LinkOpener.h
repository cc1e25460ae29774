#pragma once
// The platform's link opener: shows an address in the system's web browser (`xdg-open`, started
// without a shell; in the page, a new tab). Only http and https addresses are opened; anything else is logged
// and refused. A handler set here takes the place of the browser: the headless run logs the address, tests
// collect it.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class LinkOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  // Whether the address was handed on (to the handler or the browser).
  static bool Open(std::string_view url);
  // Null: the system browser.
  static void SetHandler(Handler handler);
};

}  // namespace engine
