#!/usr/bin/env bash
# Records what a player hears through mission 15's DEMO PLAY, the game's own mixed output, and checks it for
# clipping. Runs the real game on a virtual X display (Xvfb) with SDL's disk audio driver, which writes
# the mix to a file in real time, and presses the keys from the main menu to the DEMO PLAY with xdotool.
#   bash tools/audio_report/demo_capture.sh [out.raw] [game folder]
# Takes about 100 seconds. Prints the capture's peak and the samples at full scale (none when the mix has
# its headroom); the exit status is 3 when some sample clipped, 4 when the game ended before the capture
# did. On a busy machine the game can miss a key and the run ends up on another screen: a good capture holds
# the replay's blasts for some 70 seconds, then a few seconds of silence where the replay ends, then the
# mission select's song.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/demo15.raw}")
game=$(realpath "${2:-build/game}")
build_dir=${BUILD_DIR:-build}
source tools/audio_report/capture_game.sh
capture_start "$out" "$game"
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
capture_stop
"$build_dir/trenova_audio_report" --capture "$out"
