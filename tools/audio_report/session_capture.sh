#!/usr/bin/env bash
# Records what a player hears through one session, the game's own mixed output, and reports its loudness:
# the main menu, the mission select with a mission's briefing, the dictionary, then the DEMO PLAYs of
# missions 1, 15 and 24 from the mission select, in that order. Runs the real game on a virtual X display
# (Xvfb) with SDL's disk audio driver and presses the keys with xdotool, as demo_capture.sh does.
#   bash tools/audio_report/session_capture.sh [out.raw] [game folder]
# Takes about six minutes. Beside out.raw it writes out.marks, where each part of the session begins (the
# stereo frame the capture had reached when the script pressed the key that opens it, and what the part
# is), and then prints trenova_audio_report --capture out.raw --marks out.marks: the session's integrated
# loudness, each part's, the true peak and the samples at full scale, against the mix's goals; the exit
# status is 3 when a goal is missed. The run starts from a record in which missions 17 to 23 are cleared,
# so that mission 24 is open. On a busy machine the game can miss a key (a frame that stalls while the key is
# down never sees it) and the run ends up on another screen: the report then shows a part far quieter or
# louder than its kind, a DEMO PLAY without its blasts or a menu with them. Run it on an otherwise quiet
# machine, one capture at a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/session.raw}")
game=$(realpath "${2:-build/game}")
build_dir=${BUILD_DIR:-build}
marks="${out%.raw}.marks"
source tools/audio_report/capture_game.sh

# save.dat's first 96 bytes are the 24 missions' bests (little-endian; -1 never cleared); a short file keeps
# the fresh record's defaults for the rest.
save="$capture_work/start.dat"
for mission in $(seq 1 24); do
  if ((mission >= 17 && mission <= 23)); then printf '\x10\x27\x00\x00'; else printf '\xff\xff\xff\xff'; fi
done >"$save"

# mark KIND LABEL: the part that the next key opens. KIND is menu (a screen without a song), song (a menu
# screen's song) or play (a DEMO PLAY).
: >"$marks"
mark() { echo "$(capture_frames) $*" >>"$marks"; }
# demo ROW_MOVES... : from the mission select's list, the moves to a mission's row, then its sub-menu's
# DEMO PLAY; returns when the replay has run its `frames` (the last line of its trace) and the game is
# back on the mission select. The mark after the replay errs late: a blast counted with the mission select's
# song would make the menus seem louder than they are.
demo() {
  local mission=$1 frames
  shift
  for key in "$@"; do press "$key"; done
  press z 1
  press Down
  press Down
  frames=$(tail -n 1 "demo/stage$mission.trace" | cut -d' ' -f1)
  mark play "DEMO PLAY $mission"
  press z
  # 16 ms a frame, some 3 seconds of wipes and stage start, and as many to spare; a quarter more for the
  # frames that a virtual display draws late in a thick bullet curtain, so that the keys after the replay
  # never fall into it.
  sleep "$(awk -v f="$frames" 'BEGIN { print f * 0.016 * 1.25 + 6 }')"
  mark song "mission select"
  sleep 8
}

capture_start "$out" "$game" "$save"
mark menu "main menu"
# The menu's cursor stays on MISSION: a step down whose press were lost would leave a step up on EXIT.
sleep 2
mark song "mission select with a briefing"
press z 3.5
# Mission 1's sub-menu, its briefing read for a while, then back to the main menu.
for _ in 1 2 3; do press Down; done
press z 1
press Down
press z 12
press x 1
press x 1
press x 2
# The dictionary, three entries along, one opened.
for _ in 1 2 3; do press Down; done
mark song "dictionary"
press z 4
press Right
press Right
press z 8
press x 2
press Down 4
press x 2
for _ in 1 2 3; do press Up; done
mark song "mission select"
press z 3.5
demo 1 Down Down Down
# Back on mission 1's row: up to the level row, MIDDLE, down to mission 15.
demo 15 Up Up Up Right Down Down Down Down Down Down Down Down Down
# From mission 15's row down round to the level row, ADVANCED, up to mission 24.
demo 24 Down Down Down Right Up Up
mark end "end"
capture_stop
"$build_dir/trenova_audio_report" --capture "$out" --marks "$marks"
