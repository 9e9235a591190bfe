#!/usr/bin/env bash
# Builds and runs every test: the plain build, the 64-bit Windows cross build
# of the platform, core and group-link tests and the 32-bit one of the 32-bit
# checks (both run under Wine), the AddressSanitizer + UndefinedBehaviorSanitizer
# build, the ThreadSanitizer build of the concurrency tests, and the bounded
# libFuzzer runs. Exits non-zero on any failure. Build trees: build/,
# build-win64/, build-win32/, build-asan/, build-tsan/, build-fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

configure() {  # configure DIR SANITIZE [extra cmake args...]
  local dir=$1 sanitize=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DSTRATUM_SANITIZE="$sanitize" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; return 1; }
}

failed=0
run_config() {  # run_config NAME DIR SANITIZE BUILD_TARGET CTEST_ARGS [cmake args...]
  local name=$1 dir=$2 sanitize=$3 target=$4 ctest_args=$5
  shift 5
  echo "=== $name: configure and build"
  mkdir -p "$dir"
  configure "$dir" "$sanitize" "$@"
  cmake --build "$dir" --target "$target" -j "$jobs"
  echo "=== $name: test"
  # shellcheck disable=SC2086
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" $ctest_args; then
    failed=1
  fi
}

# Tests that open editor windows need an X server. Xvfb writes its display
# number to -displayfd once it accepts connections; the tests start only then,
# however long a loaded machine takes to get it going. -noreset keeps the
# server up when its last client leaves, so a test that connects right after
# another test's last client is gone is not refused during a server reset.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  export DISPLAY=:97
  xvfb_ready=$(mktemp)
  Xvfb "$DISPLAY" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$xvfb_ready" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$xvfb_ready"' EXIT
  for _ in $(seq 600); do  # a minute at most
    if [ -s "$xvfb_ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ ! -s "$xvfb_ready" ]; then
    if [ -S /tmp/.X11-unix/X97 ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "run-tests: an X server already runs on $DISPLAY; the tests use it" >&2
    else
      echo "run-tests: Xvfb did not start on $DISPLAY" >&2
      exit 1
    fi
  fi
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# The Windows cross builds, run under Wine in one prefix private to this run
# (its own wineserver, so its own "Local\" namespace for the named objects),
# made once by the 64-bit loader with 32-bit support, stopped between the
# stages and removed at the end.
#   windows64: the subsystems below and the tests that are made for Windows
#   (the host tool's render test takes the plain build's host and modules as
#   its reference). A test that is no program of its own has a build target
#   of its name that makes what it checks.
#   windows32: the 32-bit checks, all in one program (a 32-bit process may
#   take a minute to start where 32-bit code runs emulated), beside the
#   64-bit build's group link helper and with the plain build's renders of
#   the Linux module as the 32-bit VST3 module's reference; the AAX module's
#   host harness, a process of its own; and the 32-bit modules' exports and
#   imports.
windows64_tests=(platform_tests platform_module_tests platform_win32_tests
  raster_bitmap_tests raster_png_tests raster_font_tests raster_concurrency_tests
  editor_tests editor_thread_tests editor_win32_window_tests
  core_tests core_attach_trace_on_tests core_attach_trace_off_tests core_lock_tests concurrent_rounds_tests
  grouplink_segment_tests grouplink_tests grouplink_thread_tests grouplink_process_tests
  aax_support_tests aax_adapter_tests aax_windows_harness_tests aax_windows_module_exports
  vst3_win_bundle_tests vst3_win_entry_tests vst3_win_editor_tests vst3_win_bundle_exports
  vst2_win_module_tests vst2_win_editor_tests vst2_win_module_exports
  stratum_host_windows_render)
windows32_tests=(windows32_tests vst3_win_bundle_exports aax_windows_harness_tests aax_windows_module_exports)
run_windows() {  # run_windows NAME BUILD_DIR TOOLCHAIN SUBSYSTEMS TESTS_ARRAY [cmake args...]
  local name=$1 dir=$2 toolchain=$3 subsystems=$4
  local -n tests=$5
  shift 5
  echo "=== $name: configure and build"
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain" \
    "-DSTRATUM_SUBSYSTEMS=$subsystems" -DSTRATUM_BUILD_BENCHMARKS=OFF "$@" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" --target "${tests[@]}" -j "$jobs"
  echo "=== $name: test under Wine"
  local pattern
  pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$pattern" -LE wine-display; then
    failed=1
  fi
  tools/wine-run.sh --stop || true
  # Window tests after, in a wineserver of their own: its desktop is made by
  # the first program that needs one, and only a program that keeps DISPLAY
  # makes one that shows windows.
  if ! ctest --test-dir "$dir" --output-on-failure -R "$pattern" -L wine-display --no-tests=ignore; then
    failed=1
  fi
  tools/wine-run.sh --stop || true
}
run_windows_stages() {
  local prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/stratum-wine.XXXXXX")
  export WINEPREFIX=$prefix
  # The prefix is made once here, before tests start at once in it.
  tools/wine-run.sh wineboot --init >/dev/null 2>&1 || true
  run_windows windows64 build-win64 toolchain-win64.cmake \
    "platform;core;raster;editor;effect;grouplink;resources;adapters/vst3;adapters/vst2;adapters/aax;deliverables;tools" \
    windows64_tests "-DSTRATUM_LINUX_REFERENCE_BUILD=$root/build"
  run_windows windows32 build-win32 toolchain-win32.cmake \
    "platform;core;raster;editor;effect;grouplink;resources;adapters/vst3;adapters/aax;deliverables;tools" \
    windows32_tests "-DSTRATUM_WIN64_BUILD_DIR=$root/build-win64" "-DSTRATUM_LINUX_REFERENCE_BUILD=$root/build"
  unset WINEPREFIX
  rm -rf "$prefix"
}

run_config plain build "" all ""
run_windows_stages
run_config sanitize build-asan address all "" -DSTRATUM_BUILD_BENCHMARKS=OFF
run_config thread build-tsan thread tsan_tests "-L tsan" -DSTRATUM_BUILD_BENCHMARKS=OFF
run_config fuzz build-fuzz fuzz fuzzers "-L fuzz" -DSTRATUM_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

if [ "$failed" -ne 0 ]; then
  echo "run-tests: FAILED"
  exit 1
fi
echo "run-tests: all configurations passed"
