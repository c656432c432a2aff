#!/usr/bin/env bash
# Runs a command on a private desktop: a virtual X display, a session bus
# and the accessibility bus on it, all gone when the command ends.
#   with-desktop.sh <command> [args...]
set -euo pipefail

for tool in Xvfb dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "with-desktop: $tool is missing" >&2; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "with-desktop: $launcher is missing" >&2; exit 1; }

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display"

dbus-run-session -- bash -c '
  '"$launcher"' --launch-immediately 2>/dev/null &
  for i in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  "$@"' with-desktop "$@"
