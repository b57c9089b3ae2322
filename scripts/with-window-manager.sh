#!/usr/bin/env bash
# Runs a command on a virtual X display under the openbox window manager, as a desktop user's
# windows are framed and placed. Exits 77 (a skipped test) when Xvfb or openbox is missing.
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "Xvfb or openbox missing" >&2; exit 77; }
for display in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
wm=""
cleanup() { [ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$server" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
# Windows shown before the window manager runs are framed late, or placed by it of its own accord:
# the command starts once openbox has announced itself on the root window (on a loaded machine
# that can take seconds).
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
