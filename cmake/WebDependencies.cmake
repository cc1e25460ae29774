# The web build's libraries: built for WebAssembly by scripts/deps-web.sh into ROADBRAWL_WEB_DEPS
# (Debian source packages; header-only libraries linked in as Debian installs them). The targets
# carry the names the native build's find modules give, so the rest of the tree is the same.
set(ROADBRAWL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Install prefix of the web build's libraries (scripts/deps-web.sh)")
set(_deps ${ROADBRAWL_WEB_DEPS})
if(NOT EXISTS ${_deps}/lib/libSDL2.a)
  message(FATAL_ERROR "the web libraries are not built in ${_deps}: run scripts/deps-web.sh")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(_roadbrawl_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${_deps}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${ARG_OPTIONS}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

# SDL's headers are included as <SDL2/SDL.h>; Emscripten's own SDL headers must not be seen first.
_roadbrawl_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${_deps}/include ${_deps}/include/SDL2)
_roadbrawl_web_library(Freetype::Freetype LIBS libfreetype.a INCLUDES ${_deps}/include/freetype2)
_roadbrawl_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${_deps}/include)
_roadbrawl_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                       INCLUDES ${_deps}/include/bullet)
# fmt and spdlog compiled into the program from their headers.
_roadbrawl_web_library(fmt::fmt INCLUDES ${_deps}/include DEFINES FMT_HEADER_ONLY)
_roadbrawl_web_library(spdlog::spdlog INCLUDES ${_deps}/include DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
_roadbrawl_web_library(nlohmann_json::nlohmann_json INCLUDES ${_deps}/include)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
