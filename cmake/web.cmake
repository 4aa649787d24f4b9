# The web build: the same game with the page's back-end (src/platform/backend_web.cpp)
# and the page's entry (web/main.cpp), compiled by Emscripten under emcmake
# (scripts/build-web.sh). No SDL and no libpng: pictures are read by our own
# decoder, the page encodes its screenshots itself. The data is the desktop
# build's generated folder, preloaded into the page's file system at /plinor.

set(PLINOR_WEB_DATA "" CACHE PATH "The generated data folder to preload (a desktop build's data/)")
if(NOT PLINOR_WEB_DATA OR NOT EXISTS ${PLINOR_WEB_DATA}/.generated)
  message(FATAL_ERROR "PLINOR_WEB_DATA must name a generated data folder (build/data after the plinor_data target)")
endif()

# The game reports its errors as exceptions, thrown by WebAssembly itself
# (its JavaScript-made exceptions cost a call into JavaScript at each call that
# may throw: frames four times slower). The ground's rows go four
# columns at a time where the browser has WebAssembly's vector instructions.
# Copies and fills are WebAssembly's own memory.copy and memory.fill (bulk
# memory): the C library's copy of 512 bytes or more, a sky row, is otherwise
# a call into JavaScript. Chromium has bulk memory since version 75, the vector
# instructions since 91.
add_compile_options(-fwasm-exceptions -msimd128 -mbulk-memory)
add_link_options(-fwasm-exceptions -mbulk-memory)

plinor_add_layers("src/platform/(backend_sdl|sdl_audio)\\.cpp$")

# The JSON parser is header only and the host's copy serves: only its own
# folder is put on the include path (through a link in the build tree), never
# the host's /usr/include, whose C library headers are not the browser's.
find_path(PLINOR_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PLINOR_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (scripts/setup.sh)")
endif()
set(json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${PLINOR_NLOHMANN_INCLUDE}/nlohmann ${json_include}/nlohmann SYMBOLIC)
add_library(plinor_json INTERFACE)
target_include_directories(plinor_json SYSTEM INTERFACE ${json_include})
target_link_libraries(plinor_shell PRIVATE plinor_json)
target_compile_definitions(plinor_platform PRIVATE PLINOR_WITHOUT_PNG)

# The loudness measure from its source (scripts/build-web.sh fetches Debian's,
# the version the desktop links), compiled as Debian compiles it: C, -O2,
# nothing that changes its arithmetic. Without x86's SSE it flushes the
# filters' denormals itself, which only touches values far below a sample's
# smallest step.
set(PLINOR_EBUR128_SOURCE "" CACHE PATH "libebur128's source folder (scripts/build-web.sh fetches it)")
if(NOT PLINOR_EBUR128_SOURCE OR NOT EXISTS ${PLINOR_EBUR128_SOURCE}/ebur128/ebur128.c)
  message(FATAL_ERROR "PLINOR_EBUR128_SOURCE must name libebur128's source folder (scripts/build-web.sh)")
endif()
enable_language(C)
add_library(plinor_ebur128 STATIC ${PLINOR_EBUR128_SOURCE}/ebur128/ebur128.c)
target_include_directories(plinor_ebur128 SYSTEM PUBLIC ${PLINOR_EBUR128_SOURCE}/ebur128)
# Its own list header where the browser's C library has none.
target_include_directories(plinor_ebur128 PRIVATE ${PLINOR_EBUR128_SOURCE}/ebur128/queue)
target_compile_options(plinor_ebur128 PRIVATE -O2 -mno-simd128 -w)
target_link_libraries(plinor_platform PRIVATE plinor_ebur128)
set_source_files_properties(src/shell/options.cpp PROPERTIES COMPILE_DEFINITIONS PLINOR_VERSION="${PROJECT_VERSION}")

# The site, a folder of its own that holds nothing else: index.html,
# plinor.js, plinor.wasm and plinor.data.
set(PLINOR_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(plinor web/main.cpp)
target_link_libraries(plinor PRIVATE plinor_shell)
set_target_properties(plinor PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PLINOR_WEB_SITE})
# The data without what only a track author or an installer wants (previews,
# the icon) and without a race record that runs of the desktop build left
# there (track/last.ini, in any case, as the game finds it): the page's record
# lives in the browser.
target_link_options(plinor PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
  -lidbfs.js
  "SHELL:--preload-file ${PLINOR_WEB_DATA}@/plinor"
  "SHELL:--exclude-file ${PLINOR_WEB_DATA}/preview"
  "SHELL:--exclude-file ${PLINOR_WEB_DATA}/icon"
  "SHELL:--exclude-file ${PLINOR_WEB_DATA}/.generated"
  "SHELL:--exclude-file ${PLINOR_WEB_DATA}/[Tt][Rr][Aa][Cc][Kk]/[Ll][Aa][Ss][Tt].[Ii][Nn][Ii]")
set_property(TARGET plinor APPEND PROPERTY LINK_DEPENDS ${PLINOR_WEB_DATA}/.generated)
configure_file(web/index.html ${PLINOR_WEB_SITE}/index.html COPYONLY)
