#!/usr/bin/env bash
# Plays the game headless to every screen a player meets and lays the screenshots out on one contact
# sheet, to look at the pictures as the game composes them. Builds the runner first if needed.
#   bash tools/screen_sheet.sh [sheet.png] [shots folder]
# Each screenshot is the state after a frame of a run whose keys are runner script lines (see
# `trenova_runner --help`); a press holds its key for one frame, so every press is a fresh one. The
# frames follow the game as it plays today: a changed timeline can move a screen to another frame.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sheet=$(realpath -m "${1:-build/screens.png}")
shots=$(realpath -m "${2:-build/screens}")
build_dir=${BUILD_DIR:-build}
bash tools/setup.sh trenova_runner assetgen >/dev/null
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/*.txt "$shots"/*.log

# press F KEY [F KEY ...]: one script line a press.
press() {
  while (($#)); do
    echo "hold $1:$2"
    shift 2
  done
}
# The main menu's item n (1 SUB GAME, 2 RANKING, 3 DICTIONARY, 4 OPTION): n Downs, then DECIDE.
menu_item() {
  local f=40
  for ((k = 0; k < $1; k++)); do press $f down; f=$((f + 6)); done
  press $((f + 20)) z
}
# n presses of a key 10 frames apart from frame `next` on, which it moves past them. The mission
# select's list takes keys from frame 150 on.
next=150
select_then() {
  local key=$1 n=$2
  for ((k = 0; k < n; k++)); do press $next "$key"; next=$((next + 10)); done
}
# Mission on level l (0 NOVICE, 1 MIDDLE), row r: the sub-menu's STAGE START, or its DEMO PLAY.
mission() {
  next=150
  press 60 z
  select_then right "$1"
  select_then down "$2"
  if [[ ${3:-} == demo ]]; then
    press $((next + 10)) z $((next + 30)) down $((next + 40)) down $((next + 50)) z
  else
    press $((next + 10)) z $((next + 30)) z
  fi
}
# A SUB GAME run on A-TYPE by an invincible ship firing its shot, DECIDE every 50 frames from frame
# 300 to `last` (the result screens, the ending's pages, the name entry).
sub_game() {
  menu_item 1
  for ((f = 300; f <= $1; f += 50)); do press $f z; done
  echo "hold 300-$1:x"
  echo "invincible"
}

# Every run plays in a game folder of its own with no save.dat or config.dat: the pictures, sounds,
# songs and replays of the build, and the first start's records.
game="$shots/game"
mkdir -p "$game"
for part in picture sound music demo; do ln -sfn "$root/$build_dir/game/$part" "$game/$part"; done

# shoot NAME FRAME < script lines
shoot() {
  local name=$1 frame=$2
  { cat; echo "no-draw"; } >"$shots/$name.txt"
  rm -f "$game/save.dat" "$game/config.dat"
  if ! "$root/$build_dir/trenova_runner" --dir "$game" --script "$shots/$name.txt" --frames "$frame" \
      --shot "$frame:$shots/$name.png" >/dev/null 2>"$shots/$name.log"; then
    echo "screen_sheet: $name failed (see $shots/$name.log)" >&2
  fi
}

shoot 01-main-menu 90 </dev/null
shoot 02-mission-novice 200 < <(press 60 z; next=150; select_then down 4)
shoot 03-mission-middle 175 < <(press 60 z; next=150; select_then right 1)
shoot 04-mission-advanced-locked 200 < <(press 60 z; next=150; select_then right 2; select_then up 2)
shoot 05-sub-menu 190 < <(press 60 z; next=150; select_then up 2; press 170 z)
shoot 06-briefing 290 < <(press 60 z; next=150; select_then up 2; press 170 z 190 down 200 z)
shoot 07-level-introduction 250 < <(press 60 z; next=150; select_then down 1; press 170 z)
shoot 08-talk-window 470 < <(mission 0 3)
shoot 09-hint 1130 < <(mission 0 3)
shoot 10-pause 600 < <(mission 0 3; press 560 lshift)
shoot 11-bomb 640 < <(mission 0 3; press 600 c)
shoot 12-death 600 < <(mission 0 3; echo "enemy 590:10:0:0:120:200")
shoot 13-boss-warning 590 < <(mission 1 9)
shoot 14-result 4480 < <(mission 0 3; echo "hold 420-4000:x"; echo "invincible")
shoot 15-demo-play 420 < <(mission 0 3 demo)
shoot 16-demo-play-hint 820 < <(mission 0 3 demo)
shoot 17-player-select 260 < <(menu_item 1)
shoot 18-ranking 160 < <(menu_item 2)
shoot 19-dictionary 160 < <(menu_item 3)
shoot 20-options 160 < <(menu_item 4)
shoot 21-ending 39900 < <(sub_game 39250)
shoot 22-name-entry 79800 < <(sub_game 90000)

"$root/$build_dir/assetgen" --montage "$sheet" 4 640 480 "$shots"/*.png
echo "$sheet"
