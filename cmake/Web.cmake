# The web build (preset "web", Emscripten's toolchain): the game as a page. Outputs, all in the build
# directory: roadbrawl.html (the page), roadbrawl.js and roadbrawl.wasm (the game), roadbrawl.data
# with its loader roadbrawl.data.js (the content directory and the fonts, mounted at /content).
#
# The libraries come from scripts/deps-web.sh. The content and the UI bindings are made by the tools
# of a native build tree (ROADBRAWL_HOST_BUILD), built on demand: they run on this machine, not in
# the page.
include(cmake/WebDependencies.cmake)
include(cmake/Warnings.cmake)
include(cmake/UiPackages.cmake)

# The game contains faults of callbacks and content by catching exceptions, in the page as on the
# desktop.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
# C++20 library pieces that Emscripten's libc++ 13 lacks and its compiler can do (<coroutine>,
# std::bit_cast); found before the library's own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)

set(ROADBRAWL_HOST_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "Native build tree whose tools make the content and the UI bindings")
set(ROADBRAWL_HOST_JOBS 4 CACHE STRING "Parallel jobs of the native build's tools")
if(NOT EXISTS ${ROADBRAWL_HOST_BUILD}/CMakeCache.txt)
  message(STATUS "Configuring the native build ${ROADBRAWL_HOST_BUILD} for the content tools")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${ROADBRAWL_HOST_BUILD} -G Ninja
                          -DCMAKE_BUILD_TYPE=Release
                  RESULT_VARIABLE host_configured)
  if(NOT host_configured EQUAL 0)
    message(FATAL_ERROR "the native build ${ROADBRAWL_HOST_BUILD} does not configure")
  endif()
endif()
add_custom_target(host_tools
  COMMAND ${CMAKE_COMMAND} --build ${ROADBRAWL_HOST_BUILD} --parallel ${ROADBRAWL_HOST_JOBS} --target content uibind
  # Named as what the target makes, so that Ninja has a rule for the tool even before the native
  # build has ever made it (the UI binding rule depends on the file).
  BYPRODUCTS ${ROADBRAWL_HOST_BUILD}/tools/uibind/uibind
  COMMENT "Content and UI binding tools of the native build ${ROADBRAWL_HOST_BUILD}"
  USES_TERMINAL VERBATIM)
add_executable(uibind IMPORTED GLOBAL)
set_target_properties(uibind PROPERTIES IMPORTED_LOCATION ${ROADBRAWL_HOST_BUILD}/tools/uibind/uibind)
add_dependencies(uibind host_tools)

add_subdirectory(src/platform)
add_subdirectory(src/game)

set(ROADBRAWL_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/app/web)
add_executable(roadbrawl src/main.cpp)
target_link_libraries(roadbrawl PRIVATE game engine)
roadbrawl_warnings(roadbrawl)
target_link_options(roadbrawl PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV
  # SDL's own scripts call these runtime helpers (named in a file: their names start with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/sdl-library-functions.json
  -sENVIRONMENT=web
  --pre-js ${ROADBRAWL_PAGE_DIR}/roadbrawl-pre.js)
set_target_properties(roadbrawl PROPERTIES LINK_DEPENDS
  "${ROADBRAWL_PAGE_DIR}/roadbrawl-pre.js;${CMAKE_SOURCE_DIR}/src/platform/net/HttpTransferFetch.js")

# The page itself.
configure_file(${ROADBRAWL_PAGE_DIR}/roadbrawl.html ${CMAKE_BINARY_DIR}/roadbrawl.html COPYONLY)

# The content directory of the native build plus the shipped fonts, packed into roadbrawl.data. The
# packer rewrites its outputs only when what they hold changed.
find_program(ROADBRAWL_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_custom_target(web_content ALL
  COMMAND ${ROADBRAWL_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/webcontent/webcontent.py
          --content ${ROADBRAWL_HOST_BUILD}/content --sources ${CMAKE_SOURCE_DIR} --out ${CMAKE_BINARY_DIR}
          --packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
  DEPENDS host_tools
  COMMENT "Packing the content into roadbrawl.data"
  VERBATIM)
add_dependencies(roadbrawl web_content)

# The page test's second page (tests/web/page_test.py): the engine's web requests through the
# browser's fetch, against the test server. Built by scripts/test-web.sh, not by default.
add_executable(web_requests EXCLUDE_FROM_ALL tests/web/web_requests.cpp)
target_link_libraries(web_requests PRIVATE engine)
roadbrawl_warnings(web_requests)
set_target_properties(web_requests PROPERTIES SUFFIX ".html")
# Emscripten's HTML minifier call is broken in the packaged compiler (it passes its options as a nested
# list), and a test page gains nothing from a smaller file: the page is written as it stands.
target_link_options(web_requests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  -sMINIFY_HTML=0)
