#!/usr/bin/env bash
# Opens the real window under a virtual X server, in both themes, with
# --open and with --ask: checks the title, the inner size and the icon,
# takes a screenshot into the build folder, checks the panel fills of the
# theme at a few pixels, then ends the program by its id and checks that it
# closed cleanly. A run that opens a capability also waits for its
# computation: the answer's heading must appear in the theme's colour, and,
# once the page is scrolled down, a figure in the figures' marker green.
# Skips (exit 0) when the virtual server or its tools are not installed.
#
# usage: window_smoke.sh PROGRAM OUTPUT_DIR
set -euo pipefail

program=${1:?program path}
out_dir=${2:?output folder}

for tool in Xvfb xdotool xprop import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window_smoke: skipped, $tool is not installed"
    exit 0
  fi
done

xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A display number that no server holds.
display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window_smoke: no free display"; exit 1; }

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display

# The panel fills of each theme ("faint" for the top and side panels,
# "background" for the central one), and points inside each panel's margin,
# where no content is drawn whatever the page.
declare -A faint=([light]="238,236,243" [dark]="23,22,29")
declare -A background=([light]="245,244,248" [dark]="18,17,23")
# The heading of a solved outcome ("good"), and the green of the figures'
# markers and their labels, which no other part of the window uses.
declare -A good=([light]="18,138,94" [dark]="61,214,155")
figure_green="24,168,116"
probes=("top 4 4 faint" "side 300 855 faint" "central 340 500 background")

pixel_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# How many pixels of the central column have (nearly) the colour.
count_colour() {
  convert "$1" -crop 980x800+340+50 +repage -alpha off -fuzz 3% -transparent "rgb($2)" \
    -alpha extract -negate -format "%[fx:round(mean*w*h)]" info:
}

# Takes screenshots into $1 until at least $3 pixels have the colour $2;
# false when none ever does.
await_colour() {
  local shot=$1 colour=$2 least=$3 wid=$4
  for _ in $(seq 100); do
    import -window "$wid" "$shot"
    [ "$(count_colour "$shot" "$colour")" -ge "$least" ] && return 0
    sleep 0.2
  done
  return 1
}

# The capability's answer is drawn, and after scrolling down its figures.
check_answer_and_figure() {
  local name=$1 theme=$2 wid=$3
  await_colour "$out_dir/window_$name.png" "${good[$theme]}" 40 "$wid" ||
    { echo "window_smoke: no answer drawn ($name)"; return 1; }
  xdotool mousemove --window "$wid" 800 600
  for _ in $(seq 20); do xdotool click --window "$wid" 5; done
  await_colour "$out_dir/window_${name}_figures.png" "$figure_green" 100 "$wid" ||
    { echo "window_smoke: no figure drawn ($name)"; return 1; }
}

# Empty when every probe shows its fill, else what differs.
probe_fills() {
  local shot=$1 theme=$2 probe name x y fill want got wrong=""
  for probe in "${probes[@]}"; do
    read -r name x y fill <<<"$probe"
    if [ "$fill" = faint ]; then want=${faint[$theme]}; else want=${background[$theme]}; fi
    got=$(pixel_at "$shot" "$x" "$y")
    [ "$got" = "$want" ] || wrong="$wrong $name panel is $got, not $want;"
  done
  echo "$wrong"
}

check_run() {
  local name=$1 theme=$2 expect=$3
  shift 3
  "$program" --theme "$theme" "$@" >"$out_dir/window_$name.log" 2>&1 &
  app_pid=$!
  local wid=""
  for _ in $(seq 300); do
    wid=$(xdotool search --name '^ZEPLOR Tessary$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "window_smoke: the program ended early ($name)"; cat "$out_dir/window_$name.log"; return 1; }
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "window_smoke: no window titled 'ZEPLOR Tessary' ($name)"; return 1; }

  local title
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "ZEPLOR Tessary" ] || { echo "window_smoke: title '$title' ($name)"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1320 ] && [ "$HEIGHT" = 860 ] || { echo "window_smoke: size ${WIDTH}x${HEIGHT} ($name)"; return 1; }
  xprop -id "$wid" -notype 32c _NET_WM_ICON | grep -q "= 256, 256," || { echo "window_smoke: no 256x256 icon ($name)"; return 1; }

  # The first frames need a moment after the window is mapped.
  local shot="$out_dir/window_$name.png" wrong=""
  for _ in $(seq 75); do
    sleep 0.2
    import -window "$wid" "$shot"
    wrong=$(probe_fills "$shot" "$theme")
    [ -z "$wrong" ] && break
  done
  [ -z "$wrong" ] || { echo "window_smoke: $theme theme:$wrong ($name)"; return 1; }
  if [ "$expect" = answer ]; then check_answer_and_figure "$name" "$theme" "$wid" || return 1; fi

  # The program takes the termination signal as a close of its window.
  kill "$app_pid"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = 0 ] || { echo "window_smoke: ended with status $status ($name)"; cat "$out_dir/window_$name.log"; return 1; }
  echo "window_smoke: $name drawn in the $theme theme, screenshot $shot"
}

check_run open_light light answer --open tessary/percent_change
check_run open_dark dark answer --open tessary/percent_change
check_run ask_dark dark page --ask "What is 15 percent of 80?"
