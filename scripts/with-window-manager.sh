#!/usr/bin/env bash
# Runs a command on a virtual X display under the openbox window manager, as a desktop user's
# windows are framed and placed. Exits 77 (a skipped test) when Xvfb or openbox is missing.
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "Xvfb or openbox missing" >&2; exit 77; }
# Xvfb takes a free display itself and names it once it listens there: two of these started at
# once (ctest runs tests side by side) never share one, as they could when each looked for a free
# number first.
named=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >/dev/null 2>&1 &
server=$!
wm=""
cleanup() { rm -f "$named"; [ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$server" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 300); do
  grep -q '[0-9]' "$named" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -dc '0-9' < "$named")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
# Windows shown before the window manager runs are framed late, or placed by it of its own accord:
# the command starts once openbox has announced itself on the root window (on a loaded machine
# that can take seconds). An openbox that ended before it did is started again; one that never
# does fails the command here, with what it said.
wm_log=$(mktemp)
announced=""
for _ in 1 2 3; do
  openbox >"$wm_log" 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { announced=yes; break; }
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$announced" ] && break
  kill "$wm" 2>/dev/null || true
done
[ -n "$announced" ] || { echo "openbox did not start:" >&2; cat "$wm_log" >&2; rm -f "$wm_log"; exit 1; }
rm -f "$wm_log"
QT_QPA_PLATFORM=xcb "$@"
