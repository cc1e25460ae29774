function(roadbrawl_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12 reports a memcpy overlap inside libstdc++ for every `"text" + std::string(...)` at -O2
  # (a false positive of its -Wrestrict, fixed in later releases); plain C++ should build quietly.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
