# The game's five layers, one static library each, linked one way only.
# Both the desktop build and the web build (cmake/web.cmake) make them here;
# `leave_out` is a pattern of the sources one build has no use for (the other
# build's back-end).
function(plinor_add_layers leave_out)
  # The game in five layers, one static library each, linked one way only:
  # plinor_platform <- plinor_world <- plinor_race <- plinor_present <- plinor_shell
  # <- the program and the tools. Before a layer is compiled its #include lines
  # are checked (cmake/check_includes.cmake): one against that direction, or SDL
  # anywhere but in the SDL back-end, fails the build.
  set(PLINOR_LAYERS platform world race present shell)
  set(layers_below "")
  foreach(layer IN LISTS PLINOR_LAYERS)
    file(GLOB layer_sources CONFIGURE_DEPENDS src/${layer}/*.cpp)
    file(GLOB layer_headers CONFIGURE_DEPENDS src/${layer}/*.h)
    list(FILTER layer_sources EXCLUDE REGEX "src/shell/main\\.cpp$")
    if(leave_out)
      list(FILTER layer_sources EXCLUDE REGEX "${leave_out}")
    endif()
    set(stamp ${CMAKE_BINARY_DIR}/includes/${layer}.checked)
    string(REPLACE ";" "," below_names "${layers_below}")
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DLAYER=${layer} -DBELOW=${below_names}
              -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${layer_sources} ${layer_headers} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
      COMMENT "Checking the includes of src/${layer}"
      VERBATIM)
    add_custom_target(plinor_${layer}_includes DEPENDS ${stamp})
    add_library(plinor_${layer} STATIC ${layer_sources})
    add_dependencies(plinor_${layer} plinor_${layer}_includes)
    target_include_directories(plinor_${layer} PUBLIC src)
    if(layers_below)
      list(GET layers_below -1 below)
      target_link_libraries(plinor_${layer} PUBLIC plinor_${below})
    endif()
    list(APPEND layers_below ${layer})
  endforeach()
endfunction()
