#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots under Xvfb with a window manager. A Japanese session:
# the File menu, the Edit menu after an undo (Undo and Redo both on), the timer-failure box, the
# open and save dialogs, the question before unsaved work is lost, a tooltip of the strip, the
# guide, a few strokes painted with the mouse, the recovery box after a kill and the box after its No, a picture opened from the command line with its
# name in the title, a file manager-style thumbnail made through the thumbnailer entry's command
# line, the View menu, Play Painting half-way, Export Film's progress bar and a contact sheet of a
# few-stroke picture's film. An English session (en-*): the File menu, the question, the open and
# save dialogs, a tooltip of the strip, the guide and the recovery box. The window on a 1366 x 768
# screen with a 30-pixel panel; and the guide's pictures, painted through run-script.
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
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"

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

# The guide's pictures: a mixture made in the strip and painted with the right button; dabs,
# a joined stroke and watery paint over opaque paint.
guide_pictures() {
  cat > "$work/mixing.txt" <<'SCRIPT'
timer
down left 110 600
up left 110 600
down left 230 582
up left 230 582
down left 50 562
up left 50 562
down left 20 572
up left 20 572
down left 40 517
up left 40 517
down right 60 330
move 160 360
move 260 340
move 360 380
move 460 350
up right 460 350
snapshot mixing.png
answer no
SCRIPT
  cat > "$work/strokes.txt" <<'SCRIPT'
timer
down left 230 517
up left 230 517
down left 60 120
move 120 140
move 180 120
move 240 150
move 300 120
move 360 140
up left 360 140
down left 40 517
up left 40 517
down left 60 260
move 120 280
move 180 260
move 240 290
move 300 260
move 360 280
up left 360 280
down left 490 517
up left 490 517
down left 80 180
move 160 330
move 240 200
move 320 330
move 400 190
up left 400 190
snapshot strokes.png
answer no
SCRIPT
  ( cd "$work" && "$cli" run-script --lang en mixing.txt >/dev/null && "$cli" run-script --lang en strokes.txt >/dev/null )
  /usr/bin/convert "$work/mixing.png" -crop 560x330+0+300 "$out/guide-mixing.png"
  /usr/bin/convert "$work/strokes.png" -crop 460x300+0+60 "$out/guide-strokes.png"
}

# scene NAME [LANG [SCREEN [OPENBOX-CONFIG]]]: runs the function NAME under a fresh X server, in a
# fresh folder, in a Japanese session unless LANG names another locale.
scene() {
  mkdir -p "$work/$1"
  local config=()
  [ -n "${4:-}" ] && config=(--config-file "$4")
  # Each scene has its own configuration and state: a window ended with the X server leaves its
  # journal behind, which the next start would offer back.
  ( cd "$work/$1" && LANG="${2:-ja_JP.UTF-8}" LANGUAGE= LC_ALL= LC_MESSAGES= \
      XDG_CONFIG_HOME="$work/$1/config" XDG_STATE_HOME="$work/$1/state" XDG_DATA_HOME="$work/$1/data" \
      xvfb-run -a -s "-screen 0 ${3:-1280x900}x24" bash -c "
      set -e; openbox ${config[*]} >/dev/null 2>&1 & sleep 2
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
# The File menu's items: New, Open, Open Recent, Save, Save As, Export Image, Export Film, Quit.
new_item=117; open_item=138; saveas_item=204; exportfilm_item=248
window=1026x770+127+66
file_menu() { "\$program" & sleep 3; xdotool mousemove 148 94 click 1; sleep 1; shot file-menu \$window; }
timer_failure() { PELLUMA_REFUSE_TIMER=1 "\$program" & sleep 3; shot timer-failure 360x120+130+130; }
dialogs() { touch picture.qfo second.qfo notes.txt; mkdir -p pictures; "\$program" & sleep 3
  menu \$open_item; shot \${1:-}open-dialog \$window; xdotool key Escape; sleep 0.5
  menu \$saveas_item; shot \${1:-}save-dialog \$window; xdotool key Return; sleep 0.5; shot \${1:-}save-dialog-hint \$window; }
question() { "\$program" & sleep 3; drag 1 170 190 240 200 300 230; menu \$new_item; shot \${1:-}question \$window; }
en_file_menu() { "\$program" & sleep 3; xdotool mousemove 148 94 click 1; sleep 1; shot en-file-menu \$window; }
en_dialogs() { dialogs en-; }
en_question() { question en-; }
tooltip() { "\$program" & sleep 3; xdotool mousemove \$((ox+140)) \$((oy+600)); sleep 0.3
  xdotool mousemove \$((ox+142)) \$((oy+601)); sleep 2; shot \${1:-}tooltip \$window; }
guide() { "\$program" & sleep 3; xdotool key F1; sleep 2; shot \${1:-}guide 1280x900+0+0; }
en_tooltip() { tooltip en-; }
en_guide() { guide en-; }
en_recovery() {  # a window that ended without saving: its journal is offered back
  printf 'timer\\ndown left 100 100\\nmove 200 150\\nup left 200 150\\ncrash\\n' > crash.txt
  "\$(dirname "\$program")/../cli/pelluma-cli" run-script crash.txt >/dev/null || true
  "\$program" & sleep 3; shot en-recovery \$window; }
small_screen() {  # a 1366 x 768 screen whose panel takes the bottom 30 rows
  "\$program" & sleep 3; import -window root "\$work_shot"
  /usr/bin/convert "\$work_shot" \\( -size 1366x30 xc:'#303440' \\) -geometry +0+738 -composite "\$out/small-screen.png"; }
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
  xdotool key alt+e; sleep 1; shot edit-menu \$window; }
titled() { cp "$work/Lake.qfo" .; "\$program" Lake.qfo & sleep 3; shot titled-picture \$window; }
thumbnail() {  # the thumbnailer entry's Exec line, filled in as a file manager does
  exec_line=\$(sed -n 's/^Exec=//p' '$thumbnailer')
  cmd=\${exec_line//%i/$work/Lake.qfo}; cmd=\${cmd//%o/thumb.png}; cmd=\${cmd//%s/128}
  PATH="\$(dirname '$cli'):\$PATH" eval "\$cmd"
  /usr/bin/convert -size 300x220 xc:'#f6f5f4' thumb.png -gravity north -geometry +0+20 -composite \
    -font DejaVu-Sans -pointsize 13 -gravity south -annotate +0+24 'Lake.qfo' "\$out/thumbnail.png"; }
view_menu() { "\$program" & sleep 3; xdotool key alt+v; sleep 1; shot view-menu \$window; }
play_halfway() { cp "$work/Lake.qfo" .; "\$program" Lake.qfo & sleep 3; xdotool key F5; sleep 5; shot play-halfway \$window; }
export_progress() {  # the benchmark's 200-record picture, whose film takes a moment
  [ -x '$bench' ] || return 0
  '$bench' --write-picture big.qfo; "\$program" big.qfo & sleep 4
  menu \$exportfilm_item; xdotool type --delay 20 film.webp; xdotool key Return; sleep 0.25; shot export-progress \$window; }
contact_sheet() {  # twelve frames of a 1.2 s film at 10 frames a second, in order
  '$cli' timelapse "$work/Lake.qfo" frames --seconds 1.2 --fps 10 --hold 0
  montage frames/frame-000*.png -tile 4x3 -geometry 256x127+4+4 -background '#888888' "\$out/timelapse-contact-sheet.png"; }
SCENES

make_picture "$work"
guide_pictures
all_scenes="file_menu edit_menu timer_failure dialogs question tooltip guide strokes recovery titled thumbnail view_menu"
all_scenes+=" play_halfway export_progress contact_sheet"
all_scenes+=" en_file_menu en_dialogs en_question en_tooltip en_guide en_recovery small_screen"
# Openbox keeps the panel's rows out of the work area, as a desktop's panel does.
sed '/<margins>/,/<\/margins>/ s|<bottom>0</bottom>|<bottom>30</bottom>|' /etc/xdg/openbox/rc.xml \
  > "$work/panel-rc.xml"
for name in ${PELLUMA_SCENES:-$all_scenes}; do
  case "$name" in
    en_*) scene "$name" en_US.UTF-8 ;;
    small_screen) scene "$name" en_US.UTF-8 1366x768 "$work/panel-rc.xml" ;;
    *) scene "$name" ;;
  esac
done
ls "$out"
