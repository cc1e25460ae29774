#pragma once
// The local web server of tests/support/http_test_server.py, started for one test on 127.0.0.1 with
// certificate authorities of its own (see the script for its routes), and helpers for the two
// kinds of port that never answer: one that accepts and stays silent, one where nothing listens.
// The server stops when this object goes (its standard input closes).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/core/Engine.h"

extern char** environ;

namespace testsupport {

class TestHttpServer {
 public:
  // Certificates go to `dir`; /file serves files below `root`.
  explicit TestHttpServer(const std::filesystem::path& dir, const std::filesystem::path& root = {}) {
    // A proxy named by the environment must not stand between a test and its own server.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = std::string(ROADBRAWL_SOURCE_DIR) + "/tests/support/http_test_server.py";
    const std::string dirText = dir.string(), rootText = (root.empty() ? dir : root).string();
    const char* argv[] = {"python3", script.c_str(),   "--dir", dirText.c_str(),
                          "--root",  rootText.c_str(), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    if (spawned != 0) {
      pid_ = -1;
      close(out[0]);
      return;
    }
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const nlohmann::json ports = nlohmann::json::parse(line, nullptr, false);
    if (ports.is_discarded() || !ports.is_object()) return;
    http_ = ports.value("http", 0);
    https_ = ports.value("https", 0);
    untrusted_ = ports.value("untrusted", 0);
    wrongHost_ = ports.value("wronghost", 0);
    caFile_ = ports.value("ca", std::string());
  }

  ~TestHttpServer() {
    if (stdin_ >= 0) close(stdin_);
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }

  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool ready() const { return http_ > 0 && https_ > 0; }
  std::string Http(const std::string& path) const { return Url("http", http_, path); }
  std::string Https(const std::string& path) const { return Url("https", https_, path); }
  std::string Untrusted(const std::string& path) const { return Url("https", untrusted_, path); }
  std::string WrongHost(const std::string& path) const { return Url("https", wrongHost_, path); }
  // The authority that signed the https port's certificate.
  const std::string& caFile() const { return caFile_; }

 private:
  static std::string Url(const char* scheme, int port, const std::string& path) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int http_ = 0, https_ = 0, untrusted_ = 0, wrongHost_ = 0;
  std::string caFile_;
};

// A port that accepts connections (the kernel's backlog does) and never answers.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port nothing listens on (it was free a moment ago).
inline int ClosedPort() {
  SilentPort probe;
  const int port = probe.port();
  return port;  // the probe closes here
}

// Runs 1/60 s frames until `done` holds or `seconds` of wall time have passed, pausing a moment
// between frames so the transfer thread gets the network's answer. False on the time limit.
inline bool FramesUntil(const std::function<bool()>& done, double seconds = 20.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::RunFrame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testsupport
