#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots under Xvfb with a window manager: the File menu, the
# timer-failure box, the open and save dialogs, the question before unsaved work is lost, and
# a few strokes painted with the mouse. Usage: scripts/screenshots.sh [PROGRAM]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" screenshots
program="$(realpath "${1:-$root/build/release/src/qt/pelluma}")"
out="$root/docs/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

scene() {  # scene NAME: runs the function NAME under a fresh X server, in a fresh folder
  mkdir -p "$work/$1"
  ( cd "$work/$1" && xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
      set -e; openbox >/dev/null 2>&1 & sleep 2
      source '$work/scenes.sh'; $1" ) 2>/dev/null
}

cat > "$work/scenes.sh" <<SCENES
program='$program'; out='$out'
ox=128; oy=105   # where openbox puts the client area's origin on this screen
shot() { import -window root "\$work_shot"; /usr/bin/convert "\$work_shot" -crop \$2 "\$out/\$1.png"; }
work_shot=\$(mktemp --suffix=.png)
click() { xdotool mousemove \$((ox+\$1)) \$((oy+\$2)) click 1; sleep 0.3; }
drag() { local b=\$1; shift; xdotool mousemove \$((ox+\$1)) \$((oy+\$2)) mousedown \$b; sleep 0.1; shift 2
  while [ \$# -gt 1 ]; do xdotool mousemove \$((ox+\$1)) \$((oy+\$2)); sleep 0.05; shift 2; done
  xdotool mouseup \$b; sleep 0.3; }
menu() { xdotool mousemove 148 94 click 1; sleep 0.5; xdotool mousemove 170 \$1 click 1; sleep 1; }
window=1026x770+127+66
file_menu() { "\$program" & sleep 3; xdotool mousemove 148 94 click 1; sleep 1; shot file-menu \$window; }
timer_failure() { PELLUMA_REFUSE_TIMER=1 "\$program" & sleep 3; shot timer-failure 360x120+130+130; }
dialogs() { touch picture.qfo second.qfo notes.txt; mkdir -p pictures; "\$program" & sleep 3
  menu 138; shot open-dialog \$window; xdotool key Escape; sleep 0.5
  menu 182; shot save-dialog \$window; }
question() { "\$program" & sleep 3; drag 1 170 190 240 200 300 230; menu 117; shot question \$window; }
strokes() { "\$program" & sleep 3
  click 40 517; click 100 517; drag 1 80 80 140 100 220 140 330 150 420 120
  click 370 517; drag 1 100 250 200 230 300 180 380 140 450 90
  click 220 600; click 100 620; drag 3 600 100 650 180 700 300 760 420
  click 280 517; drag 1 820 60 880 120 940 60 990 130
  shot strokes \$window; }
SCENES

for name in file_menu timer_failure dialogs question strokes; do scene "$name"; done
ls "$out"
