// The reader of what servers send: the final answer's status and headers, the caps, Retry-After.
#include <gtest/gtest.h>

#include "platform/net/HttpResponseReader.h"
#include "platform/res/Files.h"

namespace engine {
namespace {

// Feeds HttpResponseReader header lines and body pieces one call at a time, as a transfer would,
// and checks what it keeps. Both calls return false once a cap is passed, and failure() then gives
// the reason. A new status line starts a new answer, so headers of the redirect before it are
// gone. ParseRetryAfter and files::ResolveInside are plain functions, checked here from tables of
// inputs.
TEST(HttpResponseReader, KeepsTheFinalAnswerOfARedirectChain) {
  HttpResponseReader reader(100, true);
  for (const char* line :
       {"HTTP/1.1 302 Found\r\n", "Location: /next\r\n", "Content-Length: 0\r\n", "\r\n",
        "HTTP/1.1 200 OK\r\n", "content-type: text/plain\r\n", "X-Long: first\r\n", "  second\r\n",
        "no colon at all\r\n", ": no name\r\n", "Content-Length: 5\r\n", "\r\n"}) {
    ASSERT_TRUE(reader.OnHeaderLine(line)) << line;
  }
  EXPECT_TRUE(reader.OnBody("hel"));
  EXPECT_TRUE(reader.OnBody("lo"));
  EXPECT_EQ(reader.statusCode(), 200);
  EXPECT_EQ(reader.reason(), "OK");
  EXPECT_EQ(FindHeader(reader.headers(), "Location"), nullptr);
  ASSERT_NE(FindHeader(reader.headers(), "Content-Type"), nullptr);
  EXPECT_EQ(*FindHeader(reader.headers(), "CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(*FindHeader(reader.headers(), "x-long"), "first second");
  // The three are Content-Type, X-Long with its continuation line joined by one space, and
  // Content-Length. The lines without a colon or a name are accepted but not stored.
  EXPECT_EQ(reader.headers().size(), 3u);
  EXPECT_EQ(reader.contentLength(), 5u);
  EXPECT_EQ(reader.body(), "hello");
}

TEST(HttpResponseReader, StopsAtItsCaps) {
  {
    HttpResponseReader reader(10, true);
    // The declared length alone is enough to stop, before any body byte arrives.
    EXPECT_FALSE(reader.OnHeaderLine("Content-Length: 11\r\n"));
    EXPECT_EQ(reader.failure(), "response larger than 10 bytes");
    EXPECT_FALSE(reader.OnBody("x"));  // stays stopped
  }
  {
    HttpResponseReader reader(10, false);
    // Exactly ten bytes still fit; the eleventh is refused and not counted.
    EXPECT_TRUE(reader.OnBody("0123456789"));
    EXPECT_FALSE(reader.OnBody("!"));
    EXPECT_EQ(reader.bodyBytes(), 10u);
    EXPECT_TRUE(reader.body().empty());  // the caller stores a file's bytes
  }
  {
    HttpResponseReader reader(10, true);
    bool ok = true;
    // Runs to one header more than the cap and stops at the first refusal. Repeats of the same
    // name count separately.
    for (std::size_t i = 0; ok && i <= HttpResponseReader::kMaxHeaderCount; ++i)
      ok = reader.OnHeaderLine("A: b\r\n");
    EXPECT_FALSE(ok);
    EXPECT_NE(reader.failure().find("headers"), std::string::npos);
  }
  {
    HttpResponseReader reader(10, true);
    EXPECT_FALSE(reader.OnHeaderLine(std::string(HttpResponseReader::kMaxHeaderBytes + 1, 'a')));
  }
}

TEST(HttpResponseReader, RetryAfterInSecondsOrAsADate) {
  const std::int64_t now = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
  struct Case {
    const char* value;
    std::optional<std::int64_t> seconds;
  };
  // 08:51:37 is 120 seconds after now, and a date already past gives 0. The huge number is cut to
  // one week, 604,800 seconds. Negative numbers, unknown months and empty text give no value.
  const Case cases[] = {
      {"120", 120},
      {" 30 ", 30},
      {"99999999999", 7 * 24 * 3600},
      {"Sun, 06 Nov 1994 08:51:37 GMT", 120},
      {"Sun, 06 Nov 1994 08:00:00 GMT", 0},  // already past
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"Sun, 06 Foo 1994 08:51:37 GMT", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseRetryAfter(c.value, now), c.seconds);
  }
}

TEST(Files, ResolveInsideTakesRelativeAndAbsolutePathsBelowTheBase) {
  const std::filesystem::path base = "/srv/game-data";
  EXPECT_EQ(files::ResolveInside(base, "a/b.bin"), base / "a/b.bin");
  EXPECT_EQ(files::ResolveInside(base, "/srv/game-data/./a/b.bin"), base / "a/b.bin");
  // The base itself is refused, and so is a neighbour that merely shares its leading text. Paths
  // with ".." are judged by where they end up, so "a/../../x" counts as outside.
  for (const char* refused : {"/srv/game-data", "/srv/game-data-2/x", "/srv/game-data/../x", "/etc/passwd",
                              "../x", "a/../../x", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(files::ResolveInside(base, refused));
  }
}

}  // namespace
}  // namespace engine
