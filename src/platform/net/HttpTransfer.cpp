/*
 * Takes a transfer from the check of its request headers to its final result, whichever transport
 * drives it. BeginTransfer has to come first, because it gives the reader its response cap.
 * ReadHeaderLine and ReadBody then feed that reader, and the body of a download goes on to a
 * temporary file beside the target. SettleTransfer comes last: it picks one result, moves or
 * removes the temporary file, and only then sets `finished`.
 */
#include "platform/net/HttpTransfer.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::atomic<std::uint64_t> tempCounter{0};

bool OpenTempFile(HttpTransfer& transfer) {
  std::error_code ec;
  // The error code is not examined: if the directory is missing, fopen below fails and reports it.
  std::filesystem::create_directories(transfer.downloadPath.parent_path(), ec);
  transfer.tempPath = transfer.downloadPath;
  // The process id and counter keep two downloads to one target apart, as in
  // "map.bin.download-812-0". Staying in the target's directory lets CommitFile replace the target
  // with a plain rename.
  transfer.tempPath += fmt::format(".download-{}-{}", getpid(), tempCounter.fetch_add(1));
  transfer.file = std::fopen(transfer.tempPath.c_str(), "wb");
  if (!transfer.file) {
    transfer.fileError = fmt::format("cannot write {}: {}", transfer.tempPath.string(), std::strerror(errno));
    return false;
  }
  return true;
}

// Closes the temporary file and moves it over the target; false (with fileError) when that fails.
bool CommitFile(HttpTransfer& transfer) {
  if (!transfer.file) return true;  // no body: the old file stays
  // The bytes go from stdio's buffer to the system and then to disk before the rename, so a crash
  // does not leave the target's name on a half-written file.
  bool ok = std::fflush(transfer.file) == 0 && fsync(fileno(transfer.file)) == 0;
  // fclose stands first in the expression so that it runs even after a failed flush.
  ok = std::fclose(transfer.file) == 0 && ok;
  transfer.file = nullptr;
  std::error_code ec;
  if (ok) std::filesystem::rename(transfer.tempPath, transfer.downloadPath, ec);
  if (!ok || ec) {
    transfer.fileError = fmt::format("cannot write {}: {}", transfer.downloadPath.string(),
                                     ec ? ec.message() : std::strerror(errno));
    return false;
  }
  // Nothing is left under this name. On the failure path above the name is kept, so that
  // DropTempFile can remove the file.
  transfer.tempPath.clear();
  return true;
}

// Has nothing to do after a successful CommitFile, so SettleTransfer can call it for every
// outcome.
void DropTempFile(HttpTransfer& transfer) {
  if (transfer.file) {
    std::fclose(transfer.file);
    transfer.file = nullptr;
  }
  if (!transfer.tempPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(transfer.tempPath, ec);
    transfer.tempPath.clear();
  }
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// A line break in a name or value would end the header early, and the rest would be read as a
// further line of the request.
bool IsRefusedHeader(const HttpHeader& header) {
  return HasLineBreak(header.name) || HasLineBreak(header.value) || header.name.empty() ||
         header.name.find(':') != std::string::npos;
}

bool BeginTransfer(HttpTransfer& t) {
  // With a download path the reader only counts the bytes; ReadBody writes them to the file.
  t.reader = HttpResponseReader(t.settings.maxResponseBytes, t.downloadPath.empty());
  for (const auto& header : t.requestHeaders) {
    if (IsRefusedHeader(header)) {
      // No file or library handle exists yet, so the transfer ends here without SettleTransfer.
      t.result = WebRequest::Result::ConnectionError;
      t.error = fmt::format("refused request header \"{}\"", header.name);
      t.finished.store(true);
      return false;
    }
  }
  return true;
}

std::optional<std::string> PostContentType(const HttpTransfer& t) {
  if (t.method != WebRequest::Method::Post || t.contentType.empty() ||
      IsRefusedHeader({"Content-Type", t.contentType}))
    return std::nullopt;
  return t.contentType;
}

bool ReadHeaderLine(HttpTransfer& transfer, std::string_view line) {
  if (!transfer.reader.OnHeaderLine(line)) return false;
  if (auto declared = transfer.reader.contentLength()) transfer.expected.store(*declared);
  return true;
}

bool ReadBody(HttpTransfer& transfer, std::string_view chunk) {
  if (!transfer.reader.OnBody(chunk)) return false;
  transfer.received.store(transfer.reader.bodyBytes());
  if (!transfer.downloadPath.empty() && !chunk.empty()) {
    // An error answer's body is not worth a file; a success body goes to the temporary file.
    if (transfer.reader.statusCode() >= 400) return true;
    // Opened at the first piece of the body, so an answer without one creates no file.
    if (!transfer.file && !OpenTempFile(transfer)) return false;
    if (std::fwrite(chunk.data(), 1, chunk.size(), transfer.file) != chunk.size()) {
      transfer.fileError =
          fmt::format("cannot write {}: {}", transfer.tempPath.string(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

void SettleTransfer(HttpTransfer& t, const std::string& transportError, bool tooLarge) {
  const int status = t.reader.statusCode();
  // The order decides which cause is reported. When a callback refuses input, the transport adds a
  // general error of its own, so the reader's and the file's reasons are tested before
  // transportError.
  if (!t.reader.failure().empty()) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.reader.failure();
  } else if (!t.fileError.empty()) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.fileError;
  } else if (t.abortRequested.load()) {
    t.result = WebRequest::Result::Aborted;
    t.error = "aborted";
  } else if (tooLarge) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = fmt::format("response larger than {} bytes", t.settings.maxResponseBytes);
  } else if (!transportError.empty()) {
    t.result = WebRequest::Result::ConnectionError;
    t.error = transportError;
  } else if (status >= 400 || status == 0) {
    t.result = status == 0 ? WebRequest::Result::ConnectionError : WebRequest::Result::ProtocolError;
    // With the reason "Not Found" a 404 reads "HTTP 404 Not Found"; with no reason text it is just
    // "HTTP 404".
    t.error = status == 0                 ? std::string("no status line in the answer")
              : t.reader.reason().empty() ? fmt::format("HTTP {}", status)
                                          : fmt::format("HTTP {} {}", status, t.reader.reason());
  } else if (!t.downloadPath.empty() && !CommitFile(t)) {
    t.result = WebRequest::Result::DataProcessingError;
    t.error = t.fileError;
  } else {
    t.result = WebRequest::Result::Success;
  }
  DropTempFile(t);
  // The main thread may read the result as soon as it sees this flag, and the atomic store makes
  // the writes before it visible there.
  t.finished.store(true);
}

}  // namespace engine
