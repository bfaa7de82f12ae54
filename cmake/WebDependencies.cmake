# The browser build (emscripten, see scripts/web): the same target names as the desktop's
# packages, so the rest of the build reads the same. SDL2, SDL2_mixer, Bullet and FreeType come
# from MORROWHILLDON_WEB_LIBS (built by scripts/web from Debian's source packages); the
# header-only libraries from the system's include folder, through a folder of links to them
# alone (the system folder itself holds the desktop's C library headers); GL from emscripten.
set(MORROWHILLDON_WEB_LIBS "" CACHE PATH "Prefix holding SDL2, SDL2_mixer, Bullet and FreeType built for the browser")
if(NOT EXISTS "${MORROWHILLDON_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "MORROWHILLDON_WEB_LIBS (${MORROWHILLDON_WEB_LIBS}) holds no libSDL2.a: build the browser libraries with scripts/web")
endif()
set(web_libs "${MORROWHILLDON_WEB_LIBS}")

set(web_headers "${PROJECT_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder fmt spdlog glm nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
endforeach()

function(web_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
endfunction()

web_target(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
web_target(spdlog::spdlog INCLUDES ${web_headers} DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY LIBS fmt::fmt)
web_target(glm::glm INCLUDES ${web_headers})
web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
web_target(CLI11::CLI11 INCLUDES ${web_headers})
web_target(SDL2::SDL2 INCLUDES ${web_libs}/include/SDL2 ${web_libs}/include LIBS ${web_libs}/lib/libSDL2.a)
web_target(SDL2_mixer::SDL2_mixer INCLUDES ${web_libs}/include/SDL2 LIBS ${web_libs}/lib/libSDL2_mixer.a SDL2::SDL2)
web_target(PkgConfig::BULLET INCLUDES ${web_libs}/include/bullet
  LIBS ${web_libs}/lib/libBulletDynamics.a ${web_libs}/lib/libBulletCollision.a ${web_libs}/lib/libLinearMath.a)
web_target(Freetype::Freetype INCLUDES ${web_libs}/include/freetype2 LIBS ${web_libs}/lib/libfreetype.a)
# WebGL 2 through emscripten's GLES 3 headers, behind the loader's header name.
web_target(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/web/compat)
# No fontconfig in a browser: the font is a file at a fixed place (see FontLocator).
web_target(Fontconfig::Fontconfig)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# C++ exceptions in WebAssembly, and tail calls: the frame tasks hand over from one coroutine
# to the next by symmetric transfer, which needs them not to grow the stack. Only those
# hand-offs (which the compiler must make tail calls) are: clang 14 turns an ordinary last call
# that passes a small struct by value (a string_view) into a tail call that reads the struct
# from the caller's frame after it is gone.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls)
# Warnings of emscripten's clang that the desktop's gcc does not have: libc++ 13 has the
# coroutine names only in std::experimental (engine/tasks/Coroutine.h), which clang 14 calls
# deprecated; a private field or a constant nothing reads yet is not an error here either.
target_compile_options(morrowhilldon_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field
  -Wno-unused-const-variable)
add_link_options(-fexceptions -mtail-call)
