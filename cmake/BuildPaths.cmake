# roadbrawl_build_paths(<target>): gives a test or benchmark the paths of tests/support/BuildPaths.h.
# The paths are written into one generated source of the library build_paths; the header is included
# before every source of the target, so no absolute path reaches the target's own compile lines.
set(BUILD_PATHS_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildPaths.cpp)
file(GENERATE OUTPUT ${BUILD_PATHS_SOURCE} CONTENT
"// Written by cmake/BuildPaths.cmake for this build tree.
#include \"support/BuildPaths.h\"

namespace build_paths {
const char* SourceDir() { return \"${CMAKE_SOURCE_DIR}\"; }
const char* BinaryDir() { return \"${CMAKE_BINARY_DIR}\"; }
const char* ContentDir() { return \"${ROADBRAWL_CONTENT_OUT}\"; }
const char* GameExe() { return \"$<TARGET_FILE:roadbrawl>\"; }
const char* TablegenExe() { return \"$<TARGET_FILE:tablegen>\"; }
const char* UibindExe() { return \"$<TARGET_FILE:uibind>\"; }
}  // namespace build_paths
")
add_library(build_paths STATIC ${BUILD_PATHS_SOURCE})
target_include_directories(build_paths PUBLIC ${CMAKE_SOURCE_DIR}/tests)

function(roadbrawl_build_paths target)
  target_link_libraries(${target} PRIVATE build_paths)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/BuildPaths.h)
endfunction()
