#pragma once
// Single web requests run as tasks of the scheduler: a GET, a POST of text or of a form, a download
// into memory or into a file of the data directory, and a texture download. Each returns the task
// id (or -1 when the scheduler is inactive and nothing was sent). While the request runs,
// `onProcess` gets its progress (0 to 1) once a frame; then `onCmp` gets the finished request, or
// `onError` the error text. A callback that is not given is skipped. Completion always comes at
// least one frame after the request was sent. Removing the task cancels its request silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/WebForm.h"
#include "platform/net/WebRequest.h"

namespace engine {
class Texture2D;
}

namespace game {

class HttpHelper {
 public:
  using ProcessCallback = std::function<void(float progress)>;
  using CompleteCallback = std::function<void(const engine::WebRequest& response)>;
  using ErrorCallback = std::function<void(const std::string& error)>;
  using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D> texture)>;

  // `timeout` in seconds for the whole request; 0 or less: none of its own.
  static int64_t Get(std::string url, ProcessCallback onProcess, CompleteCallback onCmp,
                     ErrorCallback onError, float timeout);
  // `data` is sent as it stands, as a form-encoded body ("name=value&...").
  static int64_t Post(std::string url, std::string data, ProcessCallback onProcess, CompleteCallback onCmp,
                      ErrorCallback onError, float timeout);
  static int64_t Post(std::string url, const engine::WebForm& form, ProcessCallback onProcess,
                      CompleteCallback onCmp, ErrorCallback onError, float timeout);
  // A GET whose answer stays in memory.
  static int64_t DownloadFile(std::string url, ProcessCallback onProcess, CompleteCallback onCmp,
                              ErrorCallback onError, float timeout);
  // A GET whose body replaces the file `savePath`, a path inside the data directory (relative to it,
  // or absolute below it). The file changes only when the whole body arrived with a success status;
  // an empty body leaves it alone. A path outside the data directory is refused through `onError`.
  static int64_t DownloadFile(std::string url, const std::string& savePath, ProcessCallback onProcess,
                              CompleteCallback onCmp, ErrorCallback onError, float timeout);
  // The body decoded as an image. A failure is logged and passed to `onError`.
  static int64_t DownloadTexture(std::string url, TextureCallback onCmp, ErrorCallback onError,
                                 float timeout);
};

}  // namespace game
