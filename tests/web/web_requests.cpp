// The page's web requests through the browser's fetch, against the test server of page_test.py
// (its /net/ addresses): every case sends requests as the game does and checks their outcomes once
// the frames have delivered them. Each result is a console line "net: ok <case>" or
// "net: FAILED <case>: <why>", then "net: done <failures>".
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/NetSettings.h"
#include "platform/net/WebRequest.h"

namespace {

using engine::WebRequest;
using Result = WebRequest::Result;

// The script copies the page's origin into a buffer it takes from the module's own heap with
// _malloc, sized in UTF-8 bytes plus one for the terminator, and returns the address as an int.
// The caller owns that buffer.
std::string Origin() {
  char* text = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
    var size = lengthBytesUTF8(location.origin) + 1;
    var copy = _malloc(size);
    stringToUTF8(location.origin, copy, size);
    return copy;
  })));
  // The string takes its copy before the buffer is freed.
  std::string origin(text);
  std::free(text);
  return origin;
}

// A file that cannot be opened reads as an empty string, so a missing download fails the
// comparison with its expected text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The requests are shared pointers because the callbacks hold the same objects and read their
// outcomes frames later.
struct Case {
  std::string name;
  std::vector<std::shared_ptr<WebRequest>> requests;
  // Called each frame once every request is done: empty when the case passed, else why not.
  std::function<std::string()> check;
  // Called on the frame after sending (for aborts).
  std::function<void()> afterFirstFrame;
  // Applied before each case is sent, so a case that leaves this at its default also undoes the
  // limits of the case before it.
  engine::NetSettings settings;
};

// The reason is built by the caller even when ok is true; it is then dropped, since an empty
// string means a pass.
std::string Expect(bool ok, const std::string& why) { return ok ? "" : why; }

std::string Outcome(const WebRequest& r) {
  return "result " + std::to_string(static_cast<int>(r.result())) + ", HTTP " +
         std::to_string(r.responseCode()) + ", error \"" + r.error() + "\"";
}

// Progress kept between calls of Frame, which takes no arguments. While started is false,
// cases[next] has not been sent yet.
struct Run {
  std::vector<Case> cases;
  std::size_t next = 0;
  int frames = 0;
  int failures = 0;
  bool started = false;
};

Run& TheRun() {
  static Run run;
  return run;
}

// Only queues the case; Frame sends it when its turn comes, in the order of the Add calls.
void Add(std::string name, std::vector<std::shared_ptr<WebRequest>> requests,
         std::function<std::string()> check, std::function<void()> afterFirstFrame = {},
         engine::NetSettings settings = {}) {
  // The values follow the field order of Case.
  TheRun().cases.push_back({std::move(name), std::move(requests), std::move(check),
                            std::move(afterFirstFrame), std::move(settings)});
}

void StartCase(Case& c) {
  for (auto& request : c.requests) request->Send();
}

// Each call runs one engine frame, then does one step: send the current case, wait for it, or
// report it and move on. Cases never overlap, but the requests within one are sent together.
void Frame() {
  Run& run = TheRun();
  engine::Engine::RunFrame(1.0f / 60.0f);
  // Reached on the call after the last verdict; cancelling the loop keeps the done line from being
  // printed again.
  if (run.next >= run.cases.size()) {
    std::printf("net: done %d\n", run.failures);
    std::fflush(stdout);
    emscripten_cancel_main_loop();
    return;
  }
  Case& c = run.cases[run.next];
  if (!run.started) {
    engine::Net::Configure(c.settings);
    StartCase(c);
    run.started = true;
    run.frames = 0;
    return;
  }
  // frames was zeroed on the sending call, so it is 1 here exactly once, after one further engine
  // frame has run.
  if (++run.frames == 1 && c.afterFirstFrame) c.afterFirstFrame();
  bool done = true;
  for (auto& r : c.requests) done = done && r->isDone();
  // The limit counts calls, not clock time: 60 * 20 = 1200 frames, which is 20 s at 60 frames a
  // second.
  if (!done && run.frames < 60 * 20) return;
  // The check runs only on finished requests. A case that hits the limit counts as a failure and
  // the run goes on.
  const std::string why = done ? c.check() : "not done after 20 s";
  if (why.empty()) {
    std::printf("net: ok %s\n", c.name.c_str());
  } else {
    ++run.failures;
    std::printf("net: FAILED %s: %s\n", c.name.c_str(), why.c_str());
  }
  std::fflush(stdout);
  ++run.next;
  run.started = false;
}

}  // namespace

int main() {
  const std::string base = Origin() + "/net/";
  const std::filesystem::path dir = "/tmp/downloads";
  std::filesystem::create_directories(dir);

  auto hello = WebRequest::Get(base + "hello");
  hello->SetRequestHeader("X-Asked", "by the game");
  Add("a GET brings the body, the status and the headers", {hello}, [hello] {
    // The header is tested for presence before it is dereferenced.
    return Expect(hello->result() == Result::Success && hello->responseCode() == 200 &&
                      hello->text() == "hello, page" && hello->GetResponseHeader("X-Heard") &&
                      *hello->GetResponseHeader("X-Heard") == "by the game" && hello->progress() == 1.0f,
                  Outcome(*hello) + ", text \"" + hello->text() + "\"");
  });

  auto missing = WebRequest::Get(base + "missing");
  Add("a 404 is a protocol error", {missing}, [missing] {
    return Expect(missing->result() == Result::ProtocolError && missing->responseCode() == 404,
                  Outcome(*missing));
  });

  // The expected reply is the content type, a space and the body, so one comparison covers both.
  auto post = WebRequest::Post(base + "echo", "a=1&b=two", "application/x-www-form-urlencoded");
  Add("a POST sends its body and content type", {post}, [post] {
    return Expect(
        post->result() == Result::Success && post->text() == "application/x-www-form-urlencoded a=1&b=two",
        Outcome(*post) + ", text \"" + post->text() + "\"");
  });

  engine::NetSettings small;
  small.maxResponseBytes = 1000;
  auto declared = WebRequest::Get(base + "big");
  auto streamed = WebRequest::Get(base + "big-unsized");
  Add(
      "the size cap refuses declared and streamed bodies", {declared, streamed},
      [declared, streamed] {
        const std::string want = "response larger than 1000 bytes";
        return Expect(declared->result() == Result::DataProcessingError && declared->error() == want &&
                          streamed->result() == Result::DataProcessingError && streamed->error() == want,
                      Outcome(*declared) + "; " + Outcome(*streamed));
      },
      {}, small);

  // Half a second is far below the 20 s case limit, so the request's own timeout has to end it.
  auto slow = WebRequest::Get(base + "slow");
  slow->SetTimeout(0.5);
  Add("a request past its timeout fails", {slow}, [slow] {
    return Expect(
        slow->result() == Result::ConnectionError && slow->error().find("timed out") != std::string::npos,
        Outcome(*slow));
  });

  auto aborted = WebRequest::Get(base + "slow");
  Add(
      "an aborted request ends as aborted", {aborted},
      [aborted] { return Expect(aborted->result() == Result::Aborted, Outcome(*aborted)); },
      [aborted] { aborted->Abort(); });

  // Both files start out holding "old", which tells a replaced file from an untouched one.
  const auto file = dir / "hello.txt";
  { std::ofstream(file) << "old"; }
  auto download = WebRequest::Get(base + "hello");
  download->SetDownloadFile(file);
  auto failedDownload = WebRequest::Get(base + "missing");
  const auto kept = dir / "kept.txt";
  { std::ofstream(kept) << "old"; }
  failedDownload->SetDownloadFile(kept);
  Add("a download replaces its file only when it succeeds", {download, failedDownload},
      [download, failedDownload, file, kept] {
        return Expect(
            download->result() == Result::Success && ReadFile(file) == "hello, page" &&
                failedDownload->result() == Result::ProtocolError && ReadFile(kept) == "old",
            Outcome(*download) + "; " + Outcome(*failedDownload) + ", file \"" + ReadFile(file) + "\"");
      });

  // A rate of 0 leaves the pace to the browser's animation frames; the final 1 makes this call not
  // return, so Frame does all the work from here.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
