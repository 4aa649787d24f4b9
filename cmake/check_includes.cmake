# Checks the #include lines of one layer of the game before its library is
# built: a layer may include its own headers and those of the layers below it
# (platform <- world <- race <- present <- shell), never one above, and only
# the SDL back-end includes SDL. A line against that fails the build with the
# file, the line and the rule; all is well when STAMP is touched.
#
#   cmake -DSOURCE_DIR=<src> -DLAYER=race -DBELOW=platform,world -DSTAMP=<file> -P check_includes.cmake
#
# The layers are folders under src/ whose headers are included as "layer/name.h"
# from the one root src/; the check reads those lines rather than giving each
# layer a root of its own, so that no header has to move and a wrong include is
# named where it stands. An include is judged by the file the compiler would
# take, whichever way it is written: a quoted name beside the including file
# first, then from src/; <layer/name.h> from src/ too; "../" and "layer/../"
# worked out. A quoted name outside src/ is against the direction as well: the
# tools and tests stand above every layer.

# The files that may include SDL: the SDL back-end and its sound output.
set(sdl_allowed platform/backend_sdl.cpp platform/sdl_audio.cpp)

string(REPLACE "," ";" below "${BELOW}")
set(allowed ${below} ${LAYER})
cmake_path(SET root NORMALIZE "${SOURCE_DIR}/")
file(GLOB sources "${SOURCE_DIR}/${LAYER}/*.h" "${SOURCE_DIR}/${LAYER}/*.cpp")
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  file(READ "${source}" text)
  foreach(line IN LISTS lines)
    # An include by a macro names no file here.
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quoted OFF)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted ON)
    endif()
    set(included "${CMAKE_MATCH_2}")
    # The line's number for the message: the line breaks before it, plus one.
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    if(included MATCHES "^SDL")
      list(FIND sdl_allowed "${name}" found)
      if(found EQUAL -1)
        string(APPEND faults "\n  src/${name}:${number}: ${line} (only the SDL back-end includes SDL)")
      endif()
      continue()
    endif()
    # The file the compiler takes.
    set(path "${root}${included}")
    if(quoted AND (included MATCHES "^\\.\\.?/" OR EXISTS "${folder}/${included}"))
      set(path "${folder}/${included}")
    endif()
    cmake_path(NORMAL_PATH path)
    cmake_path(IS_PREFIX root "${path}" NORMALIZE inside)
    if(NOT inside)
      if(quoted)
        string(APPEND faults "\n  src/${name}:${number}: ${line}")
      endif()
      continue()
    endif()
    file(RELATIVE_PATH where "${root}" "${path}")
    # A header at the top of src/ is no layer's; <name/...> is a library's
    # unless src/ has a folder of that name.
    if(NOT where MATCHES "^([^/]+)/")
      continue()
    endif()
    set(layer "${CMAKE_MATCH_1}")
    if(NOT quoted AND NOT IS_DIRECTORY "${root}${layer}")
      continue()
    endif()
    list(FIND allowed "${layer}" found)
    if(found EQUAL -1)
      string(APPEND faults "\n  src/${name}:${number}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" ", " may "${allowed}")
  message(FATAL_ERROR "src/${LAYER} includes against the layers' direction; it may include only ${may}:${faults}")
endif()
file(WRITE "${STAMP}" "")
