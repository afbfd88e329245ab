#!/usr/bin/env bash
# Starts the real Lumbra on a virtual X screen, waits for its window, saves a
# picture of the screen and closes the program with its own close button.
#   lumbra-smoke.sh PROGRAM PICTURE.png
set -u
program=$1
picture=$2
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "lumbra-smoke: $tool is missing (packages xvfb, xauth, xdotool, imagemagick)" >&2; exit 1; }
done

# A user of its own, so that nothing of the real user's is touched.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  program=$1; picture=$2
  "$program" & pid=$!
  # Searched again until found: a search that meets a window while it
  # closes (the splash) ends with an X error.  A minute at most: only a hang.
  window=
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible --name "Vantrel Lumbra" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then echo "lumbra-smoke: no window" >&2; kill $pid; exit 1; fi
  sleep 2 # the splash goes and the first panel is painted
  import -window root "$picture" || { kill $pid; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  windows() { xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l; }
  shown=$(windows)
  # The close button in the top bar, at 709, 10 (34 by 34 pixels) of the frame.
  xdotool mousemove $((X + 726)) $((Y + 27)) click 1
  # Until the program ends or a question shows in a window of its own; a
  # minute at most (only a hang).
  for _ in $(seq 600); do
    kill -0 $pid 2>/dev/null || break
    [ "$(windows)" -gt "$shown" ] && break
    sleep 0.1
  done
  # A question before leaving is answered with its default button, once it
  # has the keyboard: Return again every few seconds for as long as the
  # question shows (a key that came before its focus is lost).  Then the
  # program ends by itself, however long a busy machine makes its tidying
  # up; a minute at most (only a hang).
  since=30
  for _ in $(seq 600); do
    kill -0 $pid 2>/dev/null || break
    if [ $since -ge 30 ] && [ "$(windows)" -gt "$shown" ]; then
      sleep 0.3
      xdotool key Return
      since=0
    fi
    since=$((since + 1))
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "lumbra-smoke: still running a minute after close" >&2; kill $pid; exit 1; fi
  wait $pid
' smoke "$program" "$picture"
status=$?
[ $status -eq 0 ] || { echo "lumbra-smoke: ended with status $status" >&2; exit 1; }
[ -s "$picture" ] || { echo "lumbra-smoke: no picture" >&2; exit 1; }
log=$XDG_DATA_HOME/Lumbra/QxError.log
grep -q "frmMain.Load: End" "$log" || { echo "lumbra-smoke: the log has no finished start-up:" >&2; cat "$log" >&2; exit 1; }
echo "lumbra-smoke: window shown, picture in $picture, closed cleanly"
