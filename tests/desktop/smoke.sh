#!/usr/bin/env bash
# The desktop window under a virtual display: start on a clean data folder, roll the
# block with a mouse drag, a slow mouse drag (one roll, however slow) and an arrow key,
# take a screenshot, quit, and check that the picture shows the game and that the
# progress was stored.
#   smoke.sh DESKTOP_BINARY SCREENSHOT_CHECK ASSETS OUT_DIR
# Run it inside xvfb-run (it needs DISPLAY); ctest does.
set -euo pipefail
desktop=$1 check=$2 assets=$3 out=$4
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot="$out/desktop_smoke.png"
rm -f "$shot"

log="$data/desktop.log"
XDG_DATA_HOME="$data" TESSARY_ASSETS="$assets" TESSARY_LOG=debug "$desktop" --seed 5 --mute --screenshot "$shot" 2>"$log" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessary$' | head -n 1)
# A level is playable once its start is logged (and a moment later, at the end of that frame).
wait_for_level() {
  for _ in $(seq 200); do
    grep -q "progression Start .* $1" "$log" && { sleep 0.5; return 0; }
    sleep 0.1
  done
  echo "smoke: level $1 never started"; cat "$log"; kill -TERM "$pid"; exit 1
}
wait_for_level 00001

# Level 1 is a column of three: a drag upwards lays the block over the other two.
xdotool mousemove --window "$win" 270 640 mousedown 1
for y in 600 560 520 480 440; do xdotool mousemove --window "$win" 270 "$y"; sleep 0.03; done
xdotool mouseup 1
wait_for_level 00002  # after the celebration: a row of four
# A slow drag to the right, 150 points over half a second, rolls once (each swipe the
# game takes is a debug line).
swipes() { grep -c '\[SwipeAction: ' "$log" || true; }
before=$(swipes)
xdotool mousemove --window "$win" 200 640 mousedown 1
for x in 215 230 245 260 275 290 305 320 335 350; do sleep 0.05; xdotool mousemove --window "$win" "$x" 640; done
xdotool mouseup 1
sleep 0.8
taken=$(( $(swipes) - before ))
if [ "$taken" -ne 1 ]; then echo "smoke: a slow 150-point drag made $taken swipes, not one"; kill -TERM "$pid"; exit 1; fi
xdotool key --window "$win" Right
wait_for_level 00003  # up with its caption

kill -TERM "$pid"  # SDL turns it into a quit: the game saves as it closes
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then echo "smoke: the window did not quit cleanly ($status)"; exit 1; fi

"$check" "$shot"
prefs="$data/tessary/prefs.json"
if [ ! -s "$prefs" ]; then echo "smoke: no progress stored at $prefs"; exit 1; fi
level=$(grep -o '"key_current_level"[^,}]*' "$prefs" | grep -o '[0-9]\+' | tail -n 1 || true)
echo "smoke: stored level ${level:-none}"
if [ -z "$level" ] || [ "$level" -lt 3 ]; then echo "smoke: expected level 3 or later"; cat "$prefs"; exit 1; fi
echo "smoke: ok, screenshot kept at $shot"
