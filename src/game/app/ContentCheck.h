#pragma once
// The content check behind `roadbrawl --check-content`: loads the design tables headless, loads or
// instantiates every resource that the tables, the level layouts and the game itself name, loads
// every level on a fresh level root, and lists what is wrong. Resources still to be made can be
// allowed by path prefix: their absence is listed as pending and not counted.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

struct ContentProblem {
  std::string file;  // the file that names the resource (or holds the fault), relative to the content
  std::string path;  // the resource path
  std::string what;

  // "<file>: <path>: <what>"
  std::string Line() const;
};

struct ContentCheckOptions {
  std::filesystem::path contentDir;
  // A missing resource whose path starts with one of these is pending, not a problem. Other faults
  // of such resources still count.
  std::vector<std::string> allowMissing;
};

struct ContentCheckResult {
  std::vector<ContentProblem> problems;
  std::vector<ContentProblem> pending;
  int resourcesChecked = 0;
  int levelsLoaded = 0;
};

ContentCheckResult CheckContent(const ContentCheckOptions& options);

// Runs the check and prints one line per problem, "pending: " lines for allowed missing resources,
// a summary of what was checked and a last line "N problems". Returns the process exit code: 0 without
// problems, 1 with.
int RunContentCheck(const ContentCheckOptions& options, std::FILE* out);

}  // namespace game
