#!/usr/bin/env bash
# Opens the real window under a virtual X server, once per theme: checks the
# title and the inner size, takes a screenshot into the build folder and
# checks the side panel's fill at one pixel. Skips (exit 0) when the virtual
# server or its tools are not installed.
#
# usage: window_smoke.sh PROGRAM OUTPUT_DIR
set -euo pipefail

program=${1:?program path}
out_dir=${2:?output folder}

for tool in Xvfb xdotool import convert; do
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

# Side panel fill ("faint") of each theme, and a point inside the panel
# below its last row.
declare -A faint=([light]="238,236,243" [dark]="23,22,29")
probe_x=300
probe_y=850

check_theme() {
  local theme=$1
  "$program" --theme "$theme" >"$out_dir/window_$theme.log" 2>&1 &
  app_pid=$!
  local wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^ZEPLOR Tessary$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "window_smoke: the program ended early"; cat "$out_dir/window_$theme.log"; return 1; }
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "window_smoke: no window titled 'ZEPLOR Tessary' ($theme)"; return 1; }

  local title
  title=$(xdotool getwindowname "$wid")
  [ "$title" = "ZEPLOR Tessary" ] || { echo "window_smoke: title '$title'"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 1320 ] && [ "$HEIGHT" = 860 ] || { echo "window_smoke: size ${WIDTH}x${HEIGHT}"; return 1; }

  # The first frames need a moment after the window is mapped.
  local shot="$out_dir/window_$theme.png" pixel=""
  for _ in $(seq 30); do
    sleep 0.2
    import -window "$wid" "$shot"
    pixel=$(convert "$shot" -format "%[fx:int(255*p{$probe_x,$probe_y}.r)],%[fx:int(255*p{$probe_x,$probe_y}.g)],%[fx:int(255*p{$probe_x,$probe_y}.b)]" info:)
    [ "$pixel" = "${faint[$theme]}" ] && break
  done
  [ "$pixel" = "${faint[$theme]}" ] || { echo "window_smoke: side panel is $pixel, not ${faint[$theme]} ($theme)"; return 1; }

  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "window_smoke: $theme theme drawn, screenshot $shot"
}

check_theme light
check_theme dark
