# Sourced by the capture scripts beside it: starts the real game on a virtual X display (Xvfb) with SDL's
# disk audio driver, which writes the mix to a file in real time, and presses its keys with xdotool.
#   capture_start OUT.raw GAME_FOLDER [SAVE.dat]   the game runs in a fresh folder of its own
#   press KEY [SECONDS]                             holds KEY for ten frames, then waits (0.8 s)
#   capture_frames                                  stereo frames written to OUT.raw so far
#   capture_screen FILE, capture_region FILE X Y W H  what the window shows, and a checksum of a part of it
#   capture_stop                                    ends the game
# A look at the window, a key pressed and capture_stop first make sure the game still runs: once it has
# ended, the script says so in one line and exits with status 4, rather than press keys into nothing and
# wait on screens that never come.
for tool in Xvfb xdotool xwd; do
  command -v $tool >/dev/null || { echo "capture: needs $tool" >&2; exit 2; }
done
capture_work=$(mktemp -d)
# A display number far from the ones people and their tools use (:0, :1, :99), none of whose sockets or
# locks exist yet: a key sent to another session's game, or one of theirs to ours, would send either run
# astray.
while :; do
  capture_number=$((400 + RANDOM % 500))
  [[ -e /tmp/.X11-unix/X$capture_number || -e /tmp/.X$capture_number-lock ]] || break
done
Xvfb ":$capture_number" -nolisten tcp -screen 0 800x600x24 >/dev/null 2>&1 &
capture_xvfb=$!
capture_game_pid=
capture_out=
capture_cleanup() {
  [[ -n $capture_game_pid ]] && kill "$capture_game_pid" 2>/dev/null || true
  kill "$capture_xvfb" 2>/dev/null || true
  rm -rf "$capture_work"
}
trap capture_cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$capture_number ]] && break; sleep 0.1; done
kill -0 "$capture_xvfb" 2>/dev/null || { echo "capture: Xvfb did not start on :$capture_number" >&2; exit 2; }
export DISPLAY=":$capture_number"

capture_start() {
  capture_out=$1
  local game=$2
  for part in picture sound music demo; do ln -s "$game/$part" "$capture_work/$part"; done
  [[ -n ${3:-} ]] && cp "$3" "$capture_work/save.dat"
  rm -f "$capture_out"
  (cd "$capture_work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture_out" exec "$game/trenova") \
    >/dev/null 2>"$capture_work/stderr.log" &
  capture_game_pid=$!
  until xdotool search --pid "$capture_game_pid" >/dev/null; do
    capture_running
    sleep 0.2
  done
  sleep 4
}

# Returns while the game runs; once it has ended, passes on what it said on stderr and ends the script.
capture_running() {
  kill -0 "$capture_game_pid" 2>/dev/null && return 0
  local status=0
  wait "$capture_game_pid" || status=$?
  capture_game_pid=
  capture_game_stderr
  echo "capture: the game ended (status $status) before the capture did" >&2
  exit 4
}
capture_game_stderr() {
  grep -v "disk i/o audio driver\|Writing to file" "$capture_work/stderr.log" >&2 || true
}

# Each key is held for ten frames, short of the twelfth at which a held key steps a menu again, and the next
# waits for the screen to take it: a key pressed while a screen still loads or wipes in is lost, and the run
# would end up elsewhere. Down, hold and up go in one call of xdotool: started one after another, the calls
# can take long enough on a busy machine that the key stays down past the twelfth frame and steps twice.
press() {
  capture_running
  xdotool keydown "$1" sleep 0.17 keyup "$1"
  sleep "${2:-0.8}"
}

# capture_screen FILE: the game's window as it shows now (XWD, 32 bits a pixel). A game that ends while it
# looks leaves no window to take.
capture_screen() {
  capture_running
  xdotool search --pid "$capture_game_pid" | head -n 1 | xargs -I{} xwd -silent -id {} >"$1" ||
    capture_running
}
# capture_region FILE X Y W H: a checksum of that rectangle of a capture_screen picture, in window pixels.
capture_region() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 header colours line row
  word() { od -An -tu4 --endian=big -j "$1" -N 4 "$file" | tr -d ' '; }
  header=$(word 0)
  line=$(word 48)
  colours=$(word 76)
  for ((row = y; row < y + h; row += 1)); do
    dd if="$file" iflag=skip_bytes,count_bytes skip=$((header + 12 * colours + row * line + 4 * x)) \
      count=$((4 * w)) status=none
  done | md5sum | cut -d' ' -f1
}

# The disk driver writes 16-bit stereo, four bytes a frame, as the mixer hands its blocks over.
capture_frames() { echo $(($(stat -c %s "$capture_out") / 4)); }

capture_stop() {
  capture_running
  kill "$capture_game_pid" 2>/dev/null || capture_running
  wait "$capture_game_pid" 2>/dev/null || true
  capture_game_pid=
  capture_game_stderr
}
