#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds into build/ (everything, or the targets
# given as arguments). Quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# One setup at a time in a build folder: two at once (two play.sh started while a rebuild is due)
# would write the same libraries together, and one fails on the other's half-written file.
build_dir=${BUILD_DIR:-build}
mkdir -p "$build_dir"
exec {build_lock}>>"$build_dir/setup.lock"
if ! flock -n "$build_lock"; then
  echo "setup.sh: waiting for the build already running in $build_dir" >&2
  flock "$build_lock"
fi

packages=(g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev libfluidsynth-dev libpng-dev
  libcairo2-dev fonts-ipafont-gothic timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libgl1-mesa-dri)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

if [[ ! -f $build_dir/build.ninja ]]; then
  cmake -S . -B "$build_dir" -G Ninja ${CMAKE_ARGS:-}
fi
targets=()
if (($#)); then targets=(--target "$@"); fi
# The check of the source folders for new files runs on every build; its line, and ninja's word
# that there was nothing to do, are left out, so that a start with nothing to rebuild is quiet.
cmake --build "$build_dir" "${targets[@]}" |
  sed -u -e '/Re-checking globbed directories/d' -e '/^ninja: no work to do/d'
