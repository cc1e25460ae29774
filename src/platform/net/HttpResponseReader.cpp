/*
 * Builds up one HTTP answer from the lines and chunks it is given and enforces the size limits as
 * they arrive. OnHeaderLine passes a line that begins with HTTP/ to StartAnswer and stores other
 * usable lines as headers; OnBody counts the bytes and keeps them when asked to. Both report a
 * broken limit through Stop, and once failure_ is set both refuse further input. ParseRetryAfter
 * does not touch the reader's state and uses the same trimming and number helpers.
 */
#include "platform/net/HttpResponseReader.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>
#include <ctime>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Line breaks are cut from the back too, so a line of just CRLF becomes empty, which
  // OnHeaderLine takes as the end of the block.
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a signed char gives for
    // bytes above 127; hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Digits only, no sign, no spaces inside.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit without an error, so the pointer check is what refuses
  // "12a". A number that does not fit 64 bits sets ec instead.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// "Sun, 06 Nov 1994 08:49:37 GMT", the one date form servers send today.
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto comma = text.find(", ");
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(comma + 2);
  // "06 Nov 1994 08:49:37 GMT"
  if (rest.size() != 24 || rest[2] != ' ' || rest[6] != ' ' || rest[11] != ' ' || rest[14] != ':' ||
      rest[17] != ':' || rest.substr(20) != " GMT")
    return std::nullopt;
  // The day is at 0, the month at 3, the year at 7 and the time at 12, 15 and 18. The length check
  // above keeps these positions in range.
  auto number = [&](std::size_t at, std::size_t length) { return ParseUnsigned(rest.substr(at, length)); };
  const auto day = number(0, 2), year = number(7, 4), hour = number(12, 2), minute = number(15, 2),
             second = number(18, 2);
  int month = -1;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (rest.substr(3, 3) == kMonths[i]) month = static_cast<int>(i);
  }
  if (!day || !year || !hour || !minute || !second || month < 0 || *day < 1 || *day > 31 || *hour > 23 ||
      *minute > 59 || *second > 60)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = static_cast<int>(*year) - 1900;
  tm.tm_mon = month;
  tm.tm_mday = static_cast<int>(*day);
  tm.tm_hour = static_cast<int>(*hour);
  tm.tm_min = static_cast<int>(*minute);
  tm.tm_sec = static_cast<int>(*second);
  // timegm reads the fields as UTC, where mktime would apply the local zone. It carries a leap
  // second onward: second 60 becomes second 0 of the next minute.
  return static_cast<std::int64_t>(timegm(&tm));
}

}  // namespace

// The pointer leads into `headers`, so it lasts only until that vector is changed or destroyed.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (EqualsNoCase(header.name, name)) return &header.value;
  }
  return nullptr;
}

HttpResponseReader::HttpResponseReader(std::uint64_t maxBodyBytes, bool keepBody)
    : maxBodyBytes_(maxBodyBytes), keepBody_(keepBody) {}

// Keeps the first reason if called again, and returns false so that callers can return its result
// directly.
bool HttpResponseReader::Stop(std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return false;
}

void HttpResponseReader::StartAnswer(std::string_view statusLine) {
  headers_.clear();
  // This also drops the status line's own bytes, which OnHeaderLine has just added.
  headerBytes_ = 0;
  contentLength_.reset();
  statusCode_ = 0;
  reason_.clear();
  // "HTTP/1.1 200 OK", "HTTP/2 404"
  const auto space = statusLine.find(' ');
  if (space == std::string_view::npos) return;
  std::string_view rest = statusLine.substr(space + 1);
  const auto end = rest.find(' ');
  // For "HTTP/2 404" `end` is npos and substr takes all that is left, so the code is "404" and the
  // reason stays empty.
  const std::string_view code = rest.substr(0, end);
  // A code that is not exactly three digits leaves the status at 0, which SettleTransfer reports
  // as a missing status line.
  if (code.size() == 3) {
    if (auto value = ParseUnsigned(code)) statusCode_ = static_cast<int>(*value);
  }
  if (end != std::string_view::npos) reason_ = std::string(Trim(rest.substr(end + 1)));
}

bool HttpResponseReader::OnHeaderLine(std::string_view line) {
  if (!failure_.empty()) return false;
  // Counted before the line is examined, so skipped lines and continuations use up the allowance
  // too.
  headerBytes_ += line.size();
  if (headerBytes_ > kMaxHeaderBytes)
    return Stop(fmt::format("headers larger than {} bytes", kMaxHeaderBytes));
  if (line.substr(0, 5) == "HTTP/") {
    StartAnswer(Trim(line));
    return true;
  }
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    // An old-style continuation of the previous value.
    if (!headers_.empty()) {
      const std::string_view more = Trim(line);
      if (!more.empty()) headers_.back().value.append(" ").append(more);
    }
    return true;
  }
  const std::string_view text = Trim(line);
  if (text.empty()) return true;  // the blank line that ends the block
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return true;  // not a header: skipped
  if (headers_.size() >= kMaxHeaderCount) return Stop(fmt::format("more than {} headers", kMaxHeaderCount));
  HttpHeader header{std::string(Trim(text.substr(0, colon))), std::string(Trim(text.substr(colon + 1)))};
  if (EqualsNoCase(header.name, "Content-Length")) {
    // An unreadable value leaves the length unset and does not fail the answer.
    contentLength_ = ParseUnsigned(header.value);
    if (contentLength_ && *contentLength_ > maxBodyBytes_)
      return Stop(fmt::format("response larger than {} bytes", maxBodyBytes_));
  }
  headers_.push_back(std::move(header));
  return true;
}

bool HttpResponseReader::OnBody(std::string_view chunk) {
  if (!failure_.empty()) return false;
  // bodyBytes_ never exceeds the cap, so the subtraction cannot wrap, whereas adding the chunk's
  // size first could. With a cap of 100 and 90 counted, a chunk of 10 passes and one of 11 is
  // refused.
  if (chunk.size() > maxBodyBytes_ - bodyBytes_)
    return Stop(fmt::format("response larger than {} bytes", maxBodyBytes_));
  bodyBytes_ += chunk.size();
  if (keepBody_) body_.append(chunk);
  return true;
}

std::optional<std::int64_t> ParseRetryAfter(std::string_view value, std::int64_t nowSeconds) {
  value = Trim(value);
  if (auto seconds = ParseUnsigned(value)) {
    // A week is far more than any server means; larger values are read as that.
    constexpr std::uint64_t kWeek = 7 * 24 * 3600;
    return static_cast<std::int64_t>(*seconds < kWeek ? *seconds : kWeek);
  }
  // A date 60 seconds ahead gives 60; one already past gives 0, not a negative wait.
  if (auto at = ParseHttpDate(value)) return *at > nowSeconds ? *at - nowSeconds : 0;
  return std::nullopt;
}

}  // namespace engine
