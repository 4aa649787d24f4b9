# Writes OUT, a C++ source that holds the text of every TRACKS_DIR/*.track, so
# the generator, the tools and the tests read the shipped tracks' descriptions
# without looking for the source tree.
file(GLOB tracks "${TRACKS_DIR}/*.track")
list(SORT tracks)
set(body "// Made at build time from the track descriptions in tracks/.\n#include \"datagen/shipped_tracks.h\"\n\n")
string(APPEND body "const std::vector<ShippedTrack>& ShippedTracks() {\n  static const std::vector<ShippedTrack> all = {\n")
foreach(track IN LISTS tracks)
  get_filename_component(name "${track}" NAME)
  file(READ "${track}" text)
  # The author's keys found for the track, beside it, when there are any.
  get_filename_component(stem "${track}" NAME_WE)
  set(keys "")
  if(EXISTS "${TRACKS_DIR}/${stem}.author")
    file(READ "${TRACKS_DIR}/${stem}.author" keys)
  endif()
  string(APPEND body "      {\"${name}\", R\"plinor_track(${text})plinor_track\", R\"plinor_track(${keys})plinor_track\"},\n")
endforeach()
string(APPEND body "  };\n  return all;\n}\n")
file(WRITE "${OUT}.tmp" "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
