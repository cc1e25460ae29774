// A server's answer as the transport hands it over: header lines up to the first empty line, then
// the body in pieces whose sizes come from the input too. Every header value is also read as a
// Retry-After. Nothing may crash, and the caps must hold whatever the input says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/net/HttpResponseReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  constexpr std::uint64_t kCap = 4096;
  engine::HttpResponseReader reader(kCap, true);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
    rest.remove_prefix(line.size());
    if (!reader.OnHeaderLine(line) || line == "\r\n" || line == "\n") break;
  }
  for (const auto& header : reader.headers()) (void)engine::ParseRetryAfter(header.value, 1700000000);
  while (!rest.empty()) {
    const std::size_t piece = 1 + static_cast<unsigned char>(rest.front()) % 97;
    const std::string_view chunk = rest.substr(0, piece);
    rest.remove_prefix(chunk.size());
    if (!reader.OnBody(chunk)) break;
  }
  if (reader.body().size() > kCap || reader.bodyBytes() > kCap) std::abort();
  if (reader.headers().size() > engine::HttpResponseReader::kMaxHeaderCount) std::abort();
  return 0;
}
