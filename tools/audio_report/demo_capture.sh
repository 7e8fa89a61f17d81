#!/usr/bin/env bash
# Records what a player hears through mission 15's DEMO PLAY, the game's own mixed output, and checks it for
# clipping. Runs the real game on a virtual X display (Xvfb) with SDL's disk audio driver, which writes
# the mix to a file in real time, and presses the keys from the main menu to the DEMO PLAY with xdotool.
#   bash tools/audio_report/demo_capture.sh [out.raw] [game folder]
# Takes about 100 seconds. Prints the capture's peak and the samples at full scale (none when the mix has
# its headroom); the exit status is 3 when some sample clipped. On a busy machine the game can miss a key
# and the run ends up on another screen: a good capture holds the replay's blasts for some 70 seconds,
# then a few seconds of silence where the replay ends, then the mission select's song.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/demo15.raw}")
game=$(realpath "${2:-build/game}")
build_dir=${BUILD_DIR:-build}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "demo_capture: needs $tool" >&2; exit 2; }
done
work=$(mktemp -d)
for part in picture sound music demo; do ln -s "$game/$part" "$work/$part"; done
display=:$((100 + $$ % 100))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
rm -f "$out"
(cd "$work" && DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" exec "$game/trenova") \
  >/dev/null 2>"$work/stderr.log" &
game_pid=$!
export DISPLAY=$display
xdotool search --sync --pid "$game_pid" >/dev/null
sleep 4
# Each key is held for a few frames and the next waits for the screen to take it: a key pressed while a
# screen still loads or wipes in is lost, and the run would end up elsewhere.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.5}"; }
# Main menu: MISSION; the MIDDLE level; down the list to mission 15; its sub-menu's DEMO PLAY.
press z 3.5
press Right
for _ in 1 2 3 4 5 6 7 8 9; do press Down; done
press z 1
press Down
press Down
press z
# The replay runs about 75 seconds, then the game returns to the mission select.
sleep 90
if ! kill "$game_pid" 2>/dev/null; then
  echo "demo_capture: the game ended before the capture did" >&2
fi
wait "$game_pid" 2>/dev/null || true
game_pid=
grep -v "disk i/o audio driver\|Writing to file" "$work/stderr.log" >&2 || true
"$build_dir/trenova_audio_report" --capture "$out"
