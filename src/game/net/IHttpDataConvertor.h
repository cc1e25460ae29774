#pragma once
// Turns send packages into request bodies and answers into receive packages, for the server
// protocol in use. HttpManager needs one before it can send anything.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/net/NetPackage.h"
#include "platform/net/HttpResponseReader.h"

namespace game {

using HttpHeaderMap = std::map<std::string, std::string>;

class IHttpDataConvertor {
 public:
  virtual ~IHttpDataConvertor() = default;
  // The request body for `sendNetPackage`, sent with the headers `httpHeader`.
  virtual std::string ConvertSendNetDataToBytes(HttpSendPackage& sendNetPackage,
                                                const HttpHeaderMap& httpHeader) = 0;
  // Fills `relevantRevPackage` (may be null) from the answer's text and headers and returns the
  // package the caller is to receive.
  virtual std::shared_ptr<HttpRevPackage> FillRevNetData(std::shared_ptr<HttpRevPackage> relevantRevPackage,
                                                         std::string_view revNetPackageJson,
                                                         const engine::HttpHeaders& httpHeader) = 0;
};

}  // namespace game
