# The browser build's dependencies, for `emcmake cmake` (scripts/web drives it).
#
# Header-only libraries come from the same Debian packages as the native build's. Only their
# own folders are put on the include path (through links in the build tree), never the host's
# /usr/include, whose C library headers would shadow emscripten's.
# Bullet is the WebAssembly build scripts/web makes from Debian's source package
# (RR_WEB_BULLET_ROOT: lib/ and include/bullet/). SDL2 and libepoxy have no part here: the
# window is emscripten's HTML5 API and GL is WebGL2; OpenAL is emscripten's own (-lopenal).

set(RR_WEB_BULLET_ROOT "" CACHE PATH "Bullet built for WebAssembly (lib/, include/bullet/)")
if(NOT EXISTS "${RR_WEB_BULLET_ROOT}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "RR_WEB_BULLET_ROOT (${RR_WEB_BULLET_ROOT}) holds no WebAssembly Bullet; scripts/web builds it")
endif()

# Emscripten's link step runs its JS optimiser on the machine's node, which finds Debian's acorn
# only when NODE_PATH names the folder Debian installs node modules in; the links carry it, so
# that a plain `cmake --build build/web` works as well as scripts/web.
find_path(RR_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(RR_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${RR_NODE_MODULES}")
endif()

# Component types register themselves from static initialisers, so their archives are linked
# whole; CMake knows how for Linux linkers, not yet for emscripten's (which takes the same flags).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(RR_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${RR_HOST_HEADERS}")
function(rr_host_header_dir name probe)
  find_path(dir ${probe} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT dir)
    message(FATAL_ERROR "${probe} not found under /usr/include (scripts/setup-deps installs it)")
  endif()
  file(CREATE_LINK "${dir}/${name}" "${RR_HOST_HEADERS}/${name}" SYMBOLIC)
  unset(dir CACHE)
endfunction()
rr_host_header_dir(nlohmann nlohmann/json.hpp)
rr_host_header_dir(glm glm/glm.hpp)
rr_host_header_dir(stb stb/stb_truetype.h)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${RR_HOST_HEADERS}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${RR_HOST_HEADERS}")
set(STB_INCLUDE_DIR "${RR_HOST_HEADERS}/stb")

add_library(rr_web_bullet INTERFACE)
target_include_directories(rr_web_bullet SYSTEM INTERFACE "${RR_WEB_BULLET_ROOT}/include/bullet")
target_link_libraries(rr_web_bullet INTERFACE
  "${RR_WEB_BULLET_ROOT}/lib/libBulletDynamics.a"
  "${RR_WEB_BULLET_ROOT}/lib/libBulletCollision.a"
  "${RR_WEB_BULLET_ROOT}/lib/libLinearMath.a")
set(BULLET_INCLUDE_DIRS "${RR_WEB_BULLET_ROOT}/include/bullet")

# How the game's code (and Bullet's, which scripts/web compiles with the same flags) is made:
# optimised across files and libraries at link time, which inlines the physics' small calls
# across the library boundary. WebAssembly SIMD (-msimd128) was measured too and gained nothing
# (Bullet's own SIMD paths are for SSE and NEON, and off in the native Linux build as well),
# while it would shut out phones before iOS 16.4; see docs/performance.md.
set(RR_WEB_CODE_FLAGS -flto)

# Options of every target of the project in the browser build: web/compat fills in what this
# emscripten's C++ library lacks (<coroutine>).
function(rr_web_options target)
  target_include_directories(${target} SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/web/compat")
  # clang 14 finds the coroutine types through web/compat's names and says so each time.
  target_compile_options(${target} INTERFACE -Wno-deprecated-experimental-coroutine)
  target_compile_options(${target} INTERFACE ${RR_WEB_CODE_FLAGS})
  target_link_options(${target} INTERFACE -sDISABLE_EXCEPTION_CATCHING=0 ${RR_WEB_CODE_FLAGS})
endfunction()

# Emscripten catches exceptions through calls out to JavaScript around every call that might
# throw, which costs the physics and game code much of their speed; so catching is on only in
# the files whose own code catches (JSON parse errors, a malformed scene object, mistyped save
# values, the allocation counter's nothrow new); a throw from anywhere below them still reaches
# their catch (skipping the destructors on the way in files without catching). What differs
# from the desktop: a timed sequence whose code throws ends the program instead of being logged
# and stopped, since the catch of a coroutine is in the game's file that wrote it.
set(RR_WEB_CATCHING_SOURCES
  platform/scenefile/Assets.cpp
  platform/scenefile/SceneLoader.cpp
  platform/save/SaveStore.cpp
  app/AllocationCounter.cpp)

# The page: ragdoll-rails.js, .wasm and .data (the preloaded assets and fonts) next to our own
# index.html in build/web/site. Linking to .html would use emscripten's page, whose minifier
# fails in this version; the page is web/index.html.
function(rr_web_page target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${fonts}/${font}")
      message(FATAL_ERROR "${fonts}/${font} is missing (scripts/setup-deps installs fonts-dejavu-core)")
    endif()
  endforeach()
  # The fonts are most of the download when whole (DejaVu draws thousands of characters, 0.74 MB
  # gzip'd): the page carries them cut to the characters the game's text can use, Latin with its
  # accents, punctuation, the euro sign and arrows (45 KB gzip'd). The outlines, their advances
  # and kerning are kept, so text draws as on the desktop; hinting, which the game's signed
  # distance glyphs never read, is left out.
  find_program(RR_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  execute_process(COMMAND "${RR_DEBIAN_PYTHON}" -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT RR_DEBIAN_PYTHON OR no_fonttools)
    message(FATAL_ERROR "python3-fonttools is missing (scripts/setup-deps --web installs it)")
  endif()
  set(characters "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+FFFD")
  set(page_fonts "${CMAKE_BINARY_DIR}/page-fonts")
  set(cut_fonts "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    add_custom_command(OUTPUT "${page_fonts}/${font}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${page_fonts}"
      COMMAND "${RR_DEBIAN_PYTHON}" -m fontTools.subset "${fonts}/${font}" "--unicodes=${characters}"
              --legacy-kern --no-hinting --drop-tables+=FFTM "--output-file=${page_fonts}/${font}"
      DEPENDS "${fonts}/${font}"
      COMMENT "Cutting ${font} to the game's characters for the page"
      VERBATIM)
    list(APPEND cut_fonts "${page_fonts}/${font}")
  endforeach()
  add_custom_target(${target}_page_fonts DEPENDS ${cut_fonts})
  add_dependencies(${target} ${target}_page_fonts)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -lopenal -lidbfs.js
    # The page and the browser tests call rr_platform_state() through ccall.
    "-sEXPORTED_RUNTIME_METHODS=['ccall']"
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/platform/save/browser-storage.js"
    # Assets where Assets::root() finds them (next to the program, at the root), and the two
    # fonts where Debian puts them, which is where Font looks.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${page_fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${page_fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  # The .data file is made at link time: relink when an asset changes.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/platform/save/browser-storage.js" ${assets} ${cut_fonts})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/web/index.html" "${site}/index.html")
endfunction()
