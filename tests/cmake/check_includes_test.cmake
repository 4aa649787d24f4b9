# The layers' include check on small source trees of its own: a tree that
# keeps the direction passes, and each kind of wrong include fails with the
# file, the line and the rule.
#
#   cmake -DSCRIPT=<cmake/check_includes.cmake> -DWORK=<scratch folder> -P check_includes_test.cmake

# check(LAYER BELOW EXPECT FILE TEXT [FILE TEXT ...]): a fresh tree with the
# files, the check run on LAYER; EXPECT is "pass" or a text the failure must show.
function(check layer below expect)
  file(REMOVE_RECURSE "${WORK}")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files name text)
    file(WRITE "${WORK}/src/${name}" "${text}")
  endwhile()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/src -DLAYER=${layer} -DBELOW=${below}
            -DSTAMP=${WORK}/stamp -P ${SCRIPT}
    RESULT_VARIABLE status ERROR_VARIABLE error)
  if(expect STREQUAL "pass")
    if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/stamp")
      message(FATAL_ERROR "src/${layer} should pass the check:\n${error}")
    endif()
    return()
  endif()
  if(status EQUAL 0 OR EXISTS "${WORK}/stamp")
    message(FATAL_ERROR "src/${layer} should fail the check with '${expect}'")
  endif()
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  string(FIND "${error}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the failure of src/${layer} should show '${expect}', it says:\n${error}")
  endif()
endfunction()

set(ok "// a step\n#include <vector>\n#include \"platform/files.h\"\n#include \"world/tables.h\"\n#include \"race/game_state.h\"\n")
check(race "platform,world" pass race/step.cpp "${ok}" race/step.h "#pragma once\n")
check(race "platform,world" "src/race/step.cpp:3: #include \"shell/form1.h\""
      race/step.cpp "// a step\n\n#include \"shell/form1.h\"\n")
check(race "platform,world" "src/race/hud.h:2: #include \"present/hud.h\""
      race/step.cpp "${ok}" race/hud.h "#pragma once\n#include \"present/hud.h\"\n")
# However the path is written, the file it names is what counts: angle
# brackets, a way up out of the layer's folder, or a detour through an allowed one.
set(form1 shell/form1.h "#pragma once\n")
check(race "platform,world" "src/race/step.cpp:2: #include <shell/form1.h>"
      race/step.cpp "// a step\n#include <shell/form1.h>\n" ${form1})
check(race "platform,world" "src/race/step.cpp:1: #include \"../shell/form1.h\""
      race/step.cpp "#include \"../shell/form1.h\"\n" ${form1})
check(race "platform,world" "src/race/step.cpp:1: #include \"race/../shell/form1.h\""
      race/step.cpp "#include \"race/../shell/form1.h\"\n")
check(race "platform,world" "src/race/step.cpp:1: #include \"../../tools/datagen/autopilot.h\""
      race/step.cpp "#include \"../../tools/datagen/autopilot.h\"\n")
# ... and the same ways to an allowed file pass, as do a library's headers.
check(race "platform,world" pass
      race/step.cpp "#include <nlohmann/json.hpp>\n#include <world/tables.h>\n#include \"../platform/files.h\"\n#include \"step.h\"\n"
      race/step.h "#pragma once\n#include \"../race/step.cpp\"\n" world/tables.h "#pragma once\n" ${form1})
check(world "platform" "src/world/ground.cpp:1: #include <SDL.h> (only the SDL back-end includes SDL)"
      world/ground.cpp "#include <SDL.h>\n")
check(platform "" pass platform/backend_sdl.cpp "#include <SDL.h>\n" platform/sdl_audio.cpp "#include <SDL.h>\n")
check(platform "" "src/platform/files.cpp:1: #include \"SDL.h\""
      platform/files.cpp "#include \"SDL.h\"\n")
# The picture reader is a platform file like any other: no SDL.
check(platform "" "src/platform/bitmap.cpp:2: #include <SDL2/SDL.h> (only the SDL back-end includes SDL)"
      platform/backend_sdl.cpp "#include <SDL.h>\n" platform/bitmap.cpp "// pictures\n#include <SDL2/SDL.h>\n")
check(platform "" "may include only platform:"
      platform/files.cpp "#include \"world/tables.h\"\n")
message(STATUS "the include check keeps the layers' direction")
