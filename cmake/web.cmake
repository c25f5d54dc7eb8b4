# The browser build, included by CMakeLists.txt under emcmake (web.sh sets it up).
# Libraries come from the wasm prefix in CMAKE_PREFIX_PATH; it also holds copies of the
# GLM and toml++ headers, so the host's /usr/include never reaches the compiler.

set(SPOOKBALL_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(SPOOKBALL_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# -Wshadow=local is GCC's spelling; clang alone warns of class/struct mix-ups. The game throws only while loading (toml++), and wasm
# exceptions are the small and fast kind. Every object and the link use the same model.
add_compile_options(-Wno-unknown-warning-option -Wno-mismatched-tags -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# SDL2's package file asks for libiconv, which emscripten's libc already holds.
if(NOT TARGET iconv)
  add_library(iconv INTERFACE)
endif()
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG with its own stb_image copy, yet its package file still asks for
# libpng: an empty stand-in answers it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

find_path(SPOOKBALL_WEB_INCLUDE glm/glm.hpp REQUIRED)
find_path(SPOOKBALL_WEB_SDL_INCLUDE SDL.h PATH_SUFFIXES SDL2 REQUIRED)
# The sysroot carries old SDL 1.2 headers on its default path: SDL2's must come first.
include_directories(BEFORE SYSTEM ${SPOOKBALL_WEB_SDL_INCLUDE})

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${SPOOKBALL_WEB_INCLUDE})
# Debian packages toml++ as a compiled library; here it is header-only.
add_library(PkgConfig::TOMLPP INTERFACE IMPORTED)
target_include_directories(PkgConfig::TOMLPP SYSTEM INTERFACE ${SPOOKBALL_WEB_INCLUDE})
target_compile_definitions(PkgConfig::TOMLPP INTERFACE TOML_HEADER_ONLY=1)
# Emscripten's own OpenAL, on Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# The page's program: spookball.js, spookball.wasm and spookball.data (the assets).
function(spookball_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(web ${CMAKE_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main']"
    --pre-js ${web}/pre.js
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files})
endfunction()
