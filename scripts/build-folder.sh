# Sourced by the scripts that configure a build folder. A tree copied with its
# build folder (cp -r of a built tree) brings a CMake cache that names the
# first tree, and CMake refuses to configure it for the copy ("CMakeCache.txt
# directory ... is different").
#
# fresh_if_copied ROOT BUILD: when the cache in BUILD names another source
# folder than ROOT, the cache and CMake's own files in BUILD go, so that CMake
# configures BUILD afresh for ROOT and builds everything again; a message says
# so. A build folder that is not a folder of its own inside ROOT (a link, or a
# folder elsewhere) may be another tree's build still in use: it is left as it
# is, and the message says what to do (status 1).
fresh_if_copied() {
  local root=$1 build=$2 cache=$2/CMakeCache.txt home here real
  [ -f "$cache" ] || return 0
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  [ -n "$home" ] || return 0
  here=$(cd "$root" && pwd -P)
  if [ -d "$home" ] && [ "$(cd "$home" && pwd -P)" = "$here" ]; then return 0; fi
  real=$(cd "$build" && pwd -P)
  if [ -L "$build" ] || [ "${real#"$here"/}" = "$real" ]; then
    echo "$(basename "$0"): $build holds the build of $home, not of $root:" \
      "give this tree a build folder of its own (PLINOR_BUILD=DIR, where the scripts take one)" \
      "or remove $cache" >&2
    return 1
  fi
  echo "$(basename "$0"): $build was configured for $home (this tree is a copy): configuring it afresh for $root" >&2
  rm -rf "$cache" "$build/CMakeFiles"
}
