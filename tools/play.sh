#!/usr/bin/env bash
# Builds the game and starts it in the player's own data folder,
# ${XDG_DATA_HOME:-~/.local/share}/trenova, where it keeps config.dat and save.dat (keys, bests,
# ranking, dictionary), so that deleting the build for a clean one never takes them. The game
# reads its pictures, sounds, songs and replays by relative names; from that folder they are
# links into the build, pointed at the current build on every start.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
bash tools/setup.sh trenova
game_dir=$(cd "${BUILD_DIR:-build}/game" && pwd)
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/trenova
mkdir -p "$data_dir"
chmod 700 "$data_dir"
for folder in "$game_dir"/*/; do
  name=$(basename "$folder")
  link=$data_dir/$name
  # Only links are replaced: a real folder of that name is the player's and stays.
  if [[ -L $link || ! -e $link ]]; then
    ln -sfn "$game_dir/$name" "$link"
  else
    echo "play.sh: $link is not a link into the build; the game reads it as it is" >&2
  fi
done
# Records an earlier play.sh left in the build's game folder come along once, never over the
# player's own.
for record in config.dat save.dat; do
  if [[ ! -e $data_dir/$record && -f $game_dir/$record ]]; then
    cp -p "$game_dir/$record" "$data_dir/$record"
  fi
done
cd "$data_dir"
exec "$game_dir/trenova"
