#!/usr/bin/env bash
# Builds the game and starts it in the player's own data folder,
# $XDG_DATA_HOME/trenova (~/.local/share/trenova when XDG_DATA_HOME is unset or not an absolute
# path), where it keeps config.dat and save.dat (keys, bests, ranking, dictionary), so that
# deleting the build for a clean one never takes them. The game reads its pictures, sounds, songs
# and replays by relative names; from that folder they are links into the build, pointed at the
# current build on every start. One game at a time plays from a data folder. The game's exit
# status is this script's.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
game_dir=${BUILD_DIR:-build}/game

# A relative XDG_DATA_HOME is ignored, as the base directory rules say: it would put the records
# wherever the game happened to be started from.
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
data_dir=$data_home/trenova
made=false
if [[ ! -d $data_dir ]]; then
  mkdir -p "$data_home" 2>/dev/null || true
  # Only the start that makes the folder brings anything over; it is the player's alone.
  mkdir -m 700 "$data_dir" 2>/dev/null && made=true
  [[ -d $data_dir ]] || { echo "play.sh: cannot make $data_dir" >&2; exit 1; }
fi

# One game per data folder: each game writes its whole record, so a second one would undo what
# the first kept. The game itself holds play.lock while it plays, however it is started; this
# script takes the lock before it builds, and the game inherits the open file through exec and
# holds the lock through it, so it is held from the start of the build until the game ends, and
# goes with the game however it ends. Until the game starts, the start that holds it also holds
# build.lock, so that a second start can tell a build for a game to come from a game playing; a
# second start only looks, with a shared lock, so that two looking at once never see each other.
#
# A lock file is opened for appending, made when missing, or else, on a folder the player cannot
# write to, opened read-only when it is there: flock needs no more. Where neither opens on such a
# folder, or on one whose disk has no room for the lock file, nothing can be written there (every
# record is written as a new file put over the old one), so no game can undo another's record, and
# the game plays unlocked, as it does when started there directly: the descriptor named by $1 is
# then /dev/null, which holds nothing, and the status 1. A lock that is not a file stops the start:
# bash opens a named pipe, either way, by waiting for a game to open its other end, which none does.
open_lock() {
  local -n descriptor=$1
  local file=$data_dir/$2 why
  if [[ -e $file && ! -f $file ]]; then
    echo "play.sh: $file is not a file, which it must be to keep a second game off the folder; one game per" \
      "data folder" >&2
    exit 1
  fi
  { exec {descriptor}>>"$file"; } 2>/dev/null && return 0
  { exec {descriptor}<"$file"; } 2>/dev/null && return 0
  if [[ -w $data_dir ]]; then
    # The reason in the C locale, as the game names it, so that a full disk is told whatever the
    # player's language; one that fills the disk a link in the lock's place points to does not count.
    why=$(LC_ALL=C; { : >>"$file"; } 2>&1) || true
    why=${why##*: }
    if [[ -L $file || ($why != "No space left on device" && $why != "Disk quota exceeded") ]]; then
      echo "play.sh: cannot open $file ($why), which keeps a second game off the folder; one game per data folder" >&2
      exit 1
    fi
  fi
  exec {descriptor}</dev/null
  return 1
}
locked=true
open_lock data_lock play.lock || locked=false
builds_seen=true
open_lock starting build.lock || builds_seen=false
if $locked && ! flock -n "$data_lock"; then
  if ! $builds_seen || flock -s -n "$starting"; then
    echo "play.sh: another game is already playing from $data_dir; one game per data folder" >&2
  else
    echo "play.sh: another start is building the game to play from $data_dir; one game per data folder" >&2
  fi
  exit 1
fi
if $builds_seen; then flock "$starting"; fi

# Records an earlier version left in the build's game folder come along once, when the data
# folder is made: a record the player deletes later stays deleted.
if $made; then
  for record in config.dat save.dat; do
    if [[ -f $game_dir/$record ]]; then cp -p "$game_dir/$record" "$data_dir/$record"; fi
  done
fi

# Neither lock goes to the build: killed while it builds, this script would leave the build
# running on with them, and every start after it would be refused while no game plays. The build
# folder's own lock keeps two builds apart.
bash tools/setup.sh trenova {data_lock}>&- {starting}>&-
game_dir=$(cd "$game_dir" && pwd)
for folder in "$game_dir"/*/; do
  name=$(basename "$folder")
  link=$data_dir/$name
  # Only links are replaced: a real folder of that name is the player's and stays. A link that
  # points at the build already stays as it is, so that a folder the player cannot write to
  # plays as well.
  if [[ -L $link || ! -e $link ]]; then
    [[ -L $link && $(readlink "$link") == "$game_dir/$name" ]] && continue
    if ! why=$(ln -sfn "$game_dir/$name" "$link" 2>&1); then
      echo "play.sh: cannot point $link at the build's $name files (${why##*: }); the game reads the files" \
        "that are there" >&2
    fi
  else
    echo "play.sh: $link is not a link into the build, and the game reads its files as they are there;" \
      "remove or rename it to play with the build's $name files" >&2
  fi
done
cd "$data_dir"
exec "$game_dir/trenova" {starting}>&-
