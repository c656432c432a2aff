#!/bin/bash
# Screenshots of word prediction under Xvfb: the prediction window beside
# typed text, and the list manager.  Needs the build's zt_prediction_show.
#
#   app/prediction/tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build}
out=${2:-$build/shots}
mkdir -p "$out"
shot() {
  local png=$1
  shift
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    QT_QPA_PLATFORM=xcb "$0" "$1" "${@:3}" --seconds 6 &
    pid=$!
    sleep 4
    import -window root "$2"
    wait $pid' "$build/app/prediction/zt_prediction_show" "$here/data/Common Files" "$png" "$@"
}
shot "$out/prediction-window.png"
shot "$out/prediction-list-manager.png" --manager
echo "$out/prediction-window.png $out/prediction-list-manager.png"
