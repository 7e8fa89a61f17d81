#!/usr/bin/env bash
# Lists the hooks through which a lower folder calls up, and checks that no #include of the game
# points up a layer. The layers and their order are those of TRENOVA_LAYERS in CMakeLists.txt
# (lowest first); a folder may include its own headers and those of any folder below it.
# Exit status 1 when an include points up.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a layers < <(sed -n 's/^set(TRENOVA_LAYERS \(.*\))$/\1/p' CMakeLists.txt)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# The tools and the tests stand above the game: nothing of the game includes them.
rank[tools]=${#layers[@]}
rank[tests]=${#layers[@]}

echo "layers, lowest first: ${layers[*]}"
echo "hooks (called from below, set by app/connect_layers.cpp):"
for layer in "${layers[@]}"; do
  [[ -f $layer/hooks.h ]] || continue
  grep -E '^extern ' "$layer/hooks.h" | sed -E "s#^extern (.*);#  $layer/hooks.h: \1#"
done

faults=0
for layer in "${layers[@]}"; do
  for file in "$layer"/*.h "$layer"/*.cpp; do
    [[ -f $file ]] || continue
    while IFS= read -r target; do
      folder=${target%%/*}
      [[ -n ${rank[$folder]+x} ]] || continue
      if ((rank[$folder] > rank[$layer])); then
        echo "upward include: $file -> $target"
        faults=1
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done
((faults == 0)) && echo "no include points up"
exit "$faults"
