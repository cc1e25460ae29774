#pragma once
// Where this build tree put things, for the tests and benchmarks. The paths live in one source that
// CMake writes per build tree (cmake/BuildPaths.cmake), not in every test's compile line, so the test
// objects are the same in every clone and a compiler cache shares them. Every test and benchmark
// source sees these names without including this header: the build includes it first.
namespace build_paths {
const char* SourceDir();   // the repository's root
const char* BinaryDir();   // the build tree
const char* ContentDir();  // the build tree's content directory
const char* GameExe();     // the game's executable
const char* TablegenExe();
const char* UibindExe();
}  // namespace build_paths

#define ROADBRAWL_SOURCE_DIR (::build_paths::SourceDir())
#define ROADBRAWL_BINARY_DIR (::build_paths::BinaryDir())
#define ROADBRAWL_CONTENT_DIR (::build_paths::ContentDir())
#define ROADBRAWL_EXE (::build_paths::GameExe())
#define ROADBRAWL_TABLEGEN (::build_paths::TablegenExe())
#define ROADBRAWL_UIBIND (::build_paths::UibindExe())
