#!/usr/bin/env bash
# Opens the real window under a virtual X server, in both themes, with
# --open and with --ask: checks the title, the inner size and the icon,
# takes a screenshot into the build folder, checks the panel fills of the
# theme at a few pixels, then ends the program by its id and checks that it
# closed cleanly and soon. A run that opens a capability also waits for its
# computation: the answer's heading must appear in the theme's colour, and,
# once the page is scrolled down, a figure in the figures' marker green.
# When the virtual server or one of its tools is not installed, the test
# fails naming the tool under CI (CI=true), where a skip would hide that the
# window was never checked, and elsewhere skips (exit 77, which ctest shows
# as skipped, not passed).
#
# usage: window_smoke.sh PROGRAM OUTPUT_DIR
set -euo pipefail

program=${1:?program path}
out_dir=${2:?output folder}

# Each tool this script runs beyond the base system, with its Debian package
# (all installed by scripts/setup).
tools=("Xvfb xvfb" "xdotool xdotool" "xprop x11-utils" "import imagemagick" "convert imagemagick"
  "compare imagemagick" "awk mawk")
for entry in "${tools[@]}"; do
  read -r tool package <<<"$entry"
  command -v "$tool" >/dev/null 2>&1 && continue
  if [ "${CI:-}" = true ]; then
    echo "window_smoke: FAILED, $tool is not installed (package $package; scripts/setup installs it)"
    exit 1
  fi
  echo "window_smoke: skipped, $tool is not installed (package $package; scripts/setup installs it)"
  exit 77
done

xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    ended_soon "$app_pid" || true
    wait "$app_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# The server chooses a free display number itself and writes it to the
# descriptor once it accepts connections: probing lock files would race
# with another server starting at the same moment (a parallel test run),
# and a fixed wait for the socket is too short on a loaded machine.
display_file="$out_dir/window_smoke.display.$$"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
display=""
deadline=$((SECONDS + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
  display=$(head -1 "$display_file" 2>/dev/null || true)
  [ -n "$display" ] && [ "$(wc -l <"$display_file")" -ge 1 ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "window_smoke: the virtual server did not start"; exit 1; }
  display=""
  sleep 0.1
done
rm -f "$display_file"
[ -n "$display" ] || { echo "window_smoke: the virtual server gave no display"; exit 1; }
display=":$display"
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

# Every wait for the program is bounded by this many seconds rather than a
# count of tries: under a heavily loaded machine a screenshot alone can take
# seconds, and a wait that counted tries ran out while the program was
# still starting.
wait_limit=120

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
  local shot=$1 colour=$2 least=$3 wid=$4 deadline=$((SECONDS + wait_limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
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
  # Figures are drawn pixel for pixel at the size shown, so a marker covers
  # some 25 pixels of its full colour in the opening window's two columns.
  await_colour "$out_dir/window_${name}_figures.png" "$figure_green" 50 "$wid" ||
    { echo "window_smoke: no figure drawn ($name)"; return 1; }
}

# The relative luminance of an "r,g,b" colour, times 10000.
luminance() {
  awk -F, '{ n = split($0, c, ","); l = 0; w[1] = 0.2126; w[2] = 0.7152; w[3] = 0.0722;
             for (i = 1; i <= 3; i++) { v = c[i] / 255; v = v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4; l += w[i] * v }
             printf "%d\n", l * 10000 }' <<<"$1"
}

# The input field "old" of the percent change form is set apart from its
# card: a contrast of at least 1.5:1 between the two fills.
check_field_contrast() {
  local shot=$1 name=$2 wid=$3 field card lf lc deadline=$((SECONDS + wait_limit))
  # The form is laid out a few frames after the panels show their fills.
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window "$wid" "$shot"
    field=$(pixel_at "$shot" 700 440)
    card=$(pixel_at "$shot" 1000 482)
    lf=$(luminance "$field")
    lc=$(luminance "$card")
    if [ "$lf" -gt "$lc" ]; then read -r lf lc <<<"$lc $lf"; fi
    # (lc + 0.05) / (lf + 0.05) >= 1.5, in ten-thousandths
    [ $((2 * (lc + 500))) -ge $((3 * (lf + 500))) ] && return 0
    sleep 0.3
  done
  echo "window_smoke: field $field on card $card is hard to see ($name)"
  return 1
}

# The field "old" as shown, cut out of a screenshot.
field_crop() { convert "$1" -crop 420x22+374+429 +repage "$2"; }

# A value typed into the form is there again after leaving the page (for
# Home) and coming back by the Back control: the field shows something
# other than the worked example once the page is drawn again.
check_values_kept() {
  local name=$1 wid=$2 shot="$out_dir/window_${1}_form.png" example="$out_dir/window_${1}_example.png"
  local back="$out_dir/window_${1}_back.png" fill
  import -window "$wid" "$shot"
  field_crop "$shot" "$example"
  fill=$(pixel_at "$shot" 700 440)
  xdotool mousemove --window "$wid" 500 440 click --window "$wid" 1
  sleep 0.5
  xdotool key --window "$wid" --delay 150 ctrl+a BackSpace
  xdotool type --window "$wid" --delay 150 "4321"
  xdotool mousemove --window "$wid" 1000 482 click --window "$wid" 1
  sleep 0.5
  xdotool mousemove --window "$wid" 50 22 click --window "$wid" 1
  sleep 1
  xdotool mousemove --window "$wid" 390 69 click --window "$wid" 1
  local deadline=$((SECONDS + wait_limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.3
    import -window "$wid" "$shot"
    [ "$(pixel_at "$shot" 700 440)" = "$fill" ] || continue
    field_crop "$shot" "$back"
    [ "$(compare -metric AE "$example" "$back" null: 2>&1 || true)" != 0 ] && return 0
  done
  echo "window_smoke: the typed value was lost on the way back ($name)"
  return 1
}

# Whether the program is still running: a program that ended stays a zombie
# until it is waited for, and a signal still reaches a zombie.
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# The program ends at the frame after the termination signal: a frame held
# up, as by a question whose reading took minutes, keeps it running. Waits
# at most this many seconds, enough for a loaded machine, then kills it.
end_limit=10
ended_soon() {
  local pid=$1 deadline=$((SECONDS + end_limit))
  while running "$pid"; do
    [ "$SECONDS" -lt "$deadline" ] || { kill -KILL "$pid"; return 1; }
    sleep 0.05
  done
}

# An idle window draws nothing: no frame is counted for a second.
check_idle() {
  local name=$1 log=$2 before after
  sleep 1
  before=$(grep -c '^frame$' "$log" || true)
  sleep 1.5
  after=$(grep -c '^frame$' "$log" || true)
  [ "$before" = "$after" ] || { echo "window_smoke: an idle window drew $((after - before)) frames ($name)"; return 1; }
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

# Starts the program and sets `wid` to its window. The server resets each
# time its last client leaves, and a program connecting in that moment
# cannot open its window; that one failure of the display, not of the
# program, gets a second start.
start_program() {
  local name=$1 theme=$2 attempt
  shift 2
  for attempt in 1 2; do
    ZEPLOR_COUNT_FRAMES=1 "$program" --theme "$theme" "$@" >"$out_dir/window_$name.log" 2>&1 &
    app_pid=$!
    wid=""
    local deadline=$((SECONDS + wait_limit))
    while [ "$SECONDS" -lt "$deadline" ]; do
      # By the program's own id as well: a test of another build that raced
      # for this display could show a window of the same title on it.
      wid=$(xdotool search --all --pid "$app_pid" --name '^ZEPLOR Tessary$' 2>/dev/null | head -1 || true)
      [ -n "$wid" ] && return 0
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && return 0
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    if [ "$attempt" = 1 ] && grep -q "could not open its window" "$out_dir/window_$name.log"; then
      echo "window_smoke: the display refused the first start, starting again ($name)"
      continue
    fi
    echo "window_smoke: the program ended early ($name)"
    grep -v '^frame$' "$out_dir/window_$name.log"
    return 1
  done
}

check_run() {
  local name=$1 theme=$2 expect=$3 wid
  shift 3
  start_program "$name" "$theme" "$@" || return 1
  [ -n "$wid" ] || { echo "window_smoke: no window titled 'ZEPLOR Tessary' ($name)"; return 1; }

  local title
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "ZEPLOR Tessary" ] || { echo "window_smoke: title '$title' ($name)"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1320 ] && [ "$HEIGHT" = 860 ] || { echo "window_smoke: size ${WIDTH}x${HEIGHT} ($name)"; return 1; }
  xprop -id "$wid" -notype 32c _NET_WM_ICON | grep -q "= 256, 256," || { echo "window_smoke: no 256x256 icon ($name)"; return 1; }

  # The first frames need a moment after the window is mapped.
  local shot="$out_dir/window_$name.png" wrong=""
  deadline=$((SECONDS + wait_limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
    import -window "$wid" "$shot"
    wrong=$(probe_fills "$shot" "$theme")
    [ -z "$wrong" ] && break
  done
  [ -z "$wrong" ] || { echo "window_smoke: $theme theme:$wrong ($name)"; return 1; }
  if [ "$expect" = answer ]; then
    check_field_contrast "$shot" "$name" "$wid" || return 1
    check_values_kept "$name" "$wid" || return 1
    check_answer_and_figure "$name" "$theme" "$wid" || return 1
  fi
  check_idle "$name" "$out_dir/window_$name.log" || return 1

  # The program takes the termination signal as a close of its window.
  kill "$app_pid"
  ended_soon "$app_pid" || { echo "window_smoke: still running $end_limit s after the termination signal ($name)"; return 1; }
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = 0 ] || { echo "window_smoke: ended with status $status ($name)"; grep -v '^frame$' "$out_dir/window_$name.log"; return 1; }
  echo "window_smoke: $name drawn in the $theme theme, screenshot $shot"
}

check_run open_light light answer --open tessary/percent_change
check_run open_dark dark answer --open tessary/percent_change
check_run ask_dark dark page --ask "What is 15 percent of 80?"
# A tower of powers whose bars never close, as long as a question may be:
# each group once doubled the time of its reading, which held up the frame.
tower="Solve x$(printf '^9^9^||9^9^9%.0s' $(seq 32)) = 1"
check_run ask_tower light page --ask "$tower"
