#!/usr/bin/env bash
# Records what a player hears through one session, the game's own mixed output, and reports its loudness:
# the main menu, the mission select with a mission's briefing, the dictionary, then the DEMO PLAYs of
# missions 1, 15 and 24 from the mission select, then the SUB GAME's player select, its first stage flown
# (SHOT held, the ship swept from side to side, bombs) and that stage's result screen, in that order. Runs the
# real game on a virtual X display (Xvfb) with SDL's disk audio driver and presses the keys with xdotool, as
# demo_capture.sh does; it looks at the window (xwd) only to take the continue prompt and to find the stage's
# end.
#   bash tools/audio_report/session_capture.sh [out.raw] [game folder]
# Takes about ten minutes. Beside out.raw it writes out.marks, where each part of the session begins (the
# stereo frame the capture had reached when the script pressed the key that opens it, and what the part
# is), and then prints trenova_audio_report --capture out.raw --marks out.marks: the session's integrated
# loudness, each part's, the true peak and the samples at full scale, against the mix's goals; the exit
# status is 3 when a goal is missed, 4 when the game ended before the session did. The run starts from a
# record in which missions 17 to 23 are cleared, so that mission 24 is open. On a busy machine the game can
# miss a key (a frame that stalls while the key is down never sees it) and the run ends up on another
# screen: the report then shows a stretch far quieter or louder than its kind, a DEMO PLAY without its blasts
# or a menu with them. Run it on an otherwise quiet machine, one capture at a time.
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

# mark KIND LABEL: the part that the next key opens. KIND is menu (a screen without a song), song (a screen's
# song) or play (a DEMO PLAY or a stage played).
: >"$marks"
mark() { echo "$(capture_frames) $*" >>"$marks"; }
# The COMM caption of the in-game frame, as the run's first stage showed it: while the window shows it, a stage
# (a DEMO PLAY too) is on; nothing of play covers it, where a mission's hints cover the STAGE caption. The
# script waits on it rather than on a clock, because a busy machine draws a thick bullet curtain late and a
# replay can run far longer than its frames say; a key pressed while the replay still runs is lost, and the
# run would end up elsewhere.
# caption_now puts a checksum of what the caption's place shows now into $caption. It looks from the script's
# own shell, not from a $(...), so that a look at a game that has ended ends the script.
stage_caption=
caption=
caption_now() {
  capture_screen "$capture_work/screen.xwd"
  caption=$(capture_region "$capture_work/screen.xwd" 440 366 48 12)
}
# Returns once a stage shows. The first time, the caption is what holds still in its place over two looks,
# neither black (a screen still loading) nor what the menu showed there before the key (`menu`).
stage_shown() {
  local menu=${1:-} now blank
  blank=$(head -c $((4 * 48 * 12)) /dev/zero | md5sum | cut -d' ' -f1)
  for _ in $(seq 300); do
    caption_now
    now=$caption
    if [[ -n $stage_caption ]]; then
      [[ $now == "$stage_caption" ]] && return 0
    elif [[ $now != "$blank" && $now != "$menu" ]]; then
      sleep 0.3
      caption_now
      [[ $caption == "$now" ]] && stage_caption=$now && return 0
    fi
    sleep 0.5
  done
  echo "capture: no stage came" >&2
}
# Returns once the stage is over (its last wipe drawn over the caption).
stage_over() {
  for _ in $(seq 900); do
    caption_now
    [[ $caption == "$stage_caption" ]] || return 0
    sleep 0.5
  done
  echo "capture: the stage never ended" >&2
}

# demo ROW_MOVES... : from the mission select's list, the moves to a mission's row, then its sub-menu's
# DEMO PLAY; returns when the replay is over and the game is back on the mission select. The mark after the
# replay errs late: a blast counted with the mission select's song would make the menus seem louder than
# they are.
demo() {
  local mission=$1 menu
  shift
  for key in "$@"; do press "$key"; done
  press z 1
  press Down
  press Down
  mark play "DEMO PLAY $mission"
  caption_now
  menu=$caption
  press z 2
  stage_shown "$menu"
  stage_over
  sleep 1
  mark song "mission select"
  sleep 8
}

# SUB GAME stage 1 flown as a player flies it, from the stage start to its result screen: SHOT held, the ship
# swept from side to side, a bomb now and then. The keys cannot see the bullets, so the ship falls now and
# then; when the stage stands still (the continue prompt after the last ship, the only pause this run ever
# meets), PAUSE takes the continue. The result screen's mark goes where the stage was last seen, so that its
# fanfare never counts as play.
subgame() {
  local again="$capture_work/again.xwd" last side=Left turn
  stage_shown
  last=$(capture_frames)
  xdotool keydown x
  for ((turn = 1; turn <= 400; turn += 1)); do
    xdotool keydown $side sleep 0.7 keyup $side
    if [[ $side == Left ]]; then side=Right; else side=Left; fi
    ((turn % 9 == 0)) && press c 0
    caption_now
    [[ $caption == "$stage_caption" ]] || break
    last=$(capture_frames)
    sleep 0.3
    capture_screen "$again"
    cmp -s "$capture_work/screen.xwd" "$again" && press Shift_L 0.5
  done
  xdotool keyup x
  echo "$last song result screen" >>"$marks"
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
# Back to the main menu, whose cursor stays on MISSION; one row down, the SUB GAME's player select, where
# A-TYPE's operator introduces herself.
mark menu "main menu"
press x 2.5
press Down
mark song "player select"
press z 9
mark play "SUB GAME stage 1"
press z 1
subgame
sleep 25
mark end "end"
capture_stop
"$build_dir/trenova_audio_report" --capture "$out" --marks "$marks"
