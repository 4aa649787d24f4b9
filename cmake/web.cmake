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
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)

plinor_add_layers("src/platform/(backend_sdl|sdl_audio)\\.cpp$")
target_compile_definitions(plinor_platform PRIVATE PLINOR_WITHOUT_SDL PLINOR_WITHOUT_PNG)
set_source_files_properties(src/shell/options.cpp PROPERTIES COMPILE_DEFINITIONS PLINOR_VERSION="${PROJECT_VERSION}")

add_executable(plinor web/main.cpp)
target_link_libraries(plinor PRIVATE plinor_shell)
set_target_properties(plinor PROPERTIES SUFFIX ".js")
# The data without what only a track author or an installer wants (previews,
# the icon) and without a race record of the desktop build.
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
  "SHELL:--exclude-file *last.ini")
set_property(TARGET plinor APPEND PROPERTY LINK_DEPENDS ${PLINOR_WEB_DATA}/.generated)
configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
