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
# named where it stands.

# The files that may include SDL: the SDL back-end and its sound output.
set(sdl_allowed platform/backend_sdl.cpp platform/sdl_audio.cpp)

string(REPLACE "," ";" below "${BELOW}")
set(allowed ${below} ${LAYER})
file(GLOB sources "${SOURCE_DIR}/${LAYER}/*.h" "${SOURCE_DIR}/${LAYER}/*.cpp")
list(SORT sources)
set(faults "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  file(READ "${source}" text)
  foreach(line IN LISTS lines)
    # The line's number for the message: the line breaks before it, plus one.
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
      list(FIND allowed "${CMAKE_MATCH_1}" found)
      if(found EQUAL -1)
        string(APPEND faults "\n  src/${name}:${number}: ${line}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*[<\"]SDL")
      list(FIND sdl_allowed "${name}" found)
      if(found EQUAL -1)
        string(APPEND faults "\n  src/${name}:${number}: ${line} (only the SDL back-end includes SDL)")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" ", " may "${allowed}")
  message(FATAL_ERROR "src/${LAYER} includes against the layers' direction; it may include only ${may}:${faults}")
endif()
file(WRITE "${STAMP}" "")
