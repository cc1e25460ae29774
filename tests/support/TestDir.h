#pragma once
// A directory of the running test's own: <temp>/<prefix>-<pid>-<test name>. The pid keeps two runs
// of one binary apart, the test name two tests of one run, so ctest may run them all in parallel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// The test's directory, emptied if an earlier run left it behind. The caller removes it at teardown.
inline std::filesystem::path FreshTestDir(std::string_view prefix) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
