#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots under Xvfb with a window manager: the File menu, the
# Edit menu after an undo (Undo and Redo both on), the
# timer-failure box, the open and save dialogs, the question before unsaved work is lost, a few
# strokes painted with the mouse, the recovery box after a kill and the box after its No, a
# picture opened from the command line with its name in the title, a file manager-style
# thumbnail made through the thumbnailer entry's command line, the View menu, Play Painting
# half-way, Export Film's progress bar and a contact sheet of a few-stroke picture's film.
# Usage: scripts/screenshots.sh [PROGRAM]; PELLUMA_SCENES="play_halfway ..." takes only those.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" screenshots
program="$(realpath "${1:-$root/build/release/src/qt/pelluma}")"
cli="$(dirname "$program")/../cli/pelluma-cli"
thumbnailer="$root/data/org.pelluma.Pelluma.thumbnailer"
bench="$(dirname "$program")/../../bench/timelapse/timelapse_bench"
out="$root/docs/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# No run reads or leaves a palette or journal in a real home.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

# A picture for the scenes below, painted through run-script: watery and opaque strokes.
make_picture() {  # make_picture FOLDER
  cat > "$1/paint.txt" <<'SCRIPT'
timer
down left 40 517
up left 40 517
down left 50 100
move 200 140
move 380 120
move 560 200
move 700 160
up left 700 160
down left 220 600
up left 220 600
down left 100 620
up left 100 620
down right 300 300
move 420 380
move 600 420
move 820 300
up right 820 300
down left 370 517
up left 370 517
down left 120 420
move 300 330
move 520 460
move 900 90
up left 900 90
choose Lake.qfo
menu saveas
SCRIPT
  ( cd "$1" && "$cli" run-script paint.txt >/dev/null )
}

scene() {  # scene NAME: runs the function NAME under a fresh X server, in a fresh folder
  mkdir -p "$work/$1"
  # Each scene has its own configuration and state: a window ended with the X server leaves its
  # journal behind, which the next start would offer back.
  ( cd "$work/$1" && XDG_CONFIG_HOME="$work/$1/config" XDG_STATE_HOME="$work/$1/state" xvfb-run -a -s "-screen 0 1280x900x24" bash -c "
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
  menu 182; shot save-dialog \$window; xdotool key Return; sleep 0.5; shot save-dialog-hint \$window; }
question() { "\$program" & sleep 3; drag 1 170 190 240 200 300 230; menu 117; shot question \$window; }
strokes() { "\$program" & sleep 3
  click 40 517; click 100 517; drag 1 80 80 140 100 220 140 330 150 420 120
  click 370 517; drag 1 100 250 200 230 300 180 380 140 450 90
  click 220 600; click 100 620; drag 3 600 100 650 180 700 300 760 420
  click 280 517; drag 1 820 60 880 120 940 60 990 130
  shot strokes \$window; }
recovery() {  # a window killed after a stroke and a strip click, then the next start's question
  "\$program" & pid=\$!; sleep 3; click 100 517; drag 1 170 190 240 200 300 230; click 160 600
  kill -9 \$pid; sleep 1; "\$program" & sleep 3; shot recovery-box \$window
  xdotool key alt+n; sleep 1; shot set-aside-box \$window; }
edit_menu() { cp "$work/Lake.qfo" .; "\$program" Lake.qfo & sleep 3; xdotool key ctrl+z; sleep 1
  xdotool mousemove 186 94 click 1; sleep 1; shot edit-menu \$window; }
titled() { cp "$work/Lake.qfo" .; "\$program" Lake.qfo & sleep 3; shot titled-picture \$window; }
thumbnail() {  # the thumbnailer entry's Exec line, filled in as a file manager does
  exec_line=\$(sed -n 's/^Exec=//p' '$thumbnailer')
  cmd=\${exec_line//%i/$work/Lake.qfo}; cmd=\${cmd//%o/thumb.png}; cmd=\${cmd//%s/128}
  PATH="\$(dirname '$cli'):\$PATH" eval "\$cmd"
  /usr/bin/convert -size 300x220 xc:'#f6f5f4' thumb.png -gravity north -geometry +0+20 -composite \
    -font DejaVu-Sans -pointsize 13 -gravity south -annotate +0+24 'Lake.qfo' "\$out/thumbnail.png"; }
view_menu() { "\$program" & sleep 3; xdotool mousemove 232 94 click 1; sleep 1; shot view-menu \$window; }
play_halfway() { cp "$work/Lake.qfo" .; "\$program" Lake.qfo & sleep 3; xdotool key F5; sleep 5; shot play-halfway \$window; }
export_progress() {  # the benchmark's 200-record picture, whose film takes a moment
  [ -x '$bench' ] || return 0
  '$bench' --write-picture big.qfo; "\$program" big.qfo & sleep 4
  menu 226; xdotool type --delay 20 film.webp; xdotool key Return; sleep 0.25; shot export-progress \$window; }
contact_sheet() {  # twelve frames of a 1.2 s film at 10 frames a second, in order
  '$cli' timelapse "$work/Lake.qfo" frames --seconds 1.2 --fps 10 --hold 0
  montage frames/frame-000*.png -tile 4x3 -geometry 256x127+4+4 -background '#888888' "\$out/timelapse-contact-sheet.png"; }
SCENES

make_picture "$work"
all_scenes="file_menu edit_menu timer_failure dialogs question strokes recovery titled thumbnail view_menu play_halfway"
all_scenes+=" export_progress contact_sheet"
for name in ${PELLUMA_SCENES:-$all_scenes}; do
  scene "$name"
done
ls "$out"
