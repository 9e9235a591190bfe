#!/bin/sh
# The Windows stratum-host renders through each Windows module what the Linux
# stratum-host renders through the Linux module of the same format, within
# float rounding, and its script command answers and saves the same.
# usage: check-windows-render.sh WORK_DIR LINUX_HOST LINUX_VST3 LINUX_VST2
#                                WINE_RUNNER WIN_HOST WIN_VST3 WIN_VST2 COMPARER
# Every Windows program runs under WINE_RUNNER and is given Z: paths.
set -eu
work=$1 linux_host=$2 linux_vst3=$3 linux_vst2=$4
wine=$5 win_host=$6 win_vst3=$7 win_vst2=$8 compare=$9
tolerance=1e-6

rm -rf "$work"
mkdir -p "$work"
"$linux_host" generate --out "$work/stereo.wav" --seconds 2 --rate 48000 --channels 2 >/dev/null
"$linux_host" generate --out "$work/mono.wav" --seconds 1 --rate 44100 --channels 1 >/dev/null

failed=0
# render_both NAME FORMAT INPUT [render options...]: one render per system.
render_both() {
  name=$1 format=$2 input=$3
  shift 3
  if [ "$format" = vst3 ]; then linux_module=$linux_vst3 win_module=$win_vst3; else linux_module=$linux_vst2 win_module=$win_vst2; fi
  "$linux_host" render "$linux_module" --in "$work/$input" --out "$work/$name-linux.wav" "$@" >/dev/null
  "$wine" "$win_host" render "Z:$win_module" --in "Z:$work/$input" --out "Z:$work/$name-windows.wav" "$@" >/dev/null
  if result=$("$wine" "$compare" "Z:$work/$name-linux.wav" "Z:$work/$name-windows.wav" "$tolerance"); then
    echo "same: $name ($result)" | tr -d '\r'
  else
    echo "DIFFERENT: $name ($result)" | tr -d '\r'
    failed=1
  fi
}

for format in vst3 vst2; do
  render_both "$format-defaults" "$format" stereo.wav
  render_both "$format-shaped" "$format" stereo.wav --block 100 --tempo 97 --playing \
    --set "DC Block=on" --set "Gain Level=9" --set "Pan=-40" --set "Stereo Width=170" \
    --set "Auto Gain On/Off=on" --set "Limit=on" --set "Limiter release sync=2 Bars"
  render_both "$format-shaped-double" "$format" stereo.wav --double --block 333 \
    --set "Channel Selector=RL" --set "Phase Rev. L=on" --set "Gain Level=-12" --set "Clip=on"
  render_both "$format-mono" "$format" mono.wav --set "Gain Level=4" --set "Limit=on"
done

# The script command: the same answers, and the same saved state file.
for format in vst3 vst2; do
  if [ "$format" = vst3 ]; then linux_module=$linux_vst3 win_module=$win_vst3; else linux_module=$linux_vst2 win_module=$win_vst2; fi
  script_lines() {  # script_lines STATE_PATH
    printf 'set Gain Level 6\nget Gain Level\nprocess 4800\nset Limit on\nprocess 4800 --playing\nsave %s\nquit\n' "$1"
  }
  script_lines "$work/$format-linux.state" | "$linux_host" script "$linux_module" |
    grep -v '^ok saved' >"$work/$format-linux.answers"
  script_lines "Z:$work/$format-windows.state" | "$wine" "$win_host" script "Z:$win_module" | tr -d '\r' |
    grep -v '^ok saved' >"$work/$format-windows.answers"
  if cmp -s "$work/$format-linux.answers" "$work/$format-windows.answers" &&
     cmp -s "$work/$format-linux.state" "$work/$format-windows.state"; then
    echo "same: $format script answers and saved state"
  else
    echo "DIFFERENT: $format script"
    diff "$work/$format-linux.answers" "$work/$format-windows.answers" || true
    failed=1
  fi
done
exit "$failed"
