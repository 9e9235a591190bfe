#!/usr/bin/env bash
# Builds every shipped module and lays them out in dist/ as a user copies
# them into the plug-in folders of their system:
#   dist/linux/vst3/VelmarStratum.vst3/      -> ~/.vst3/
#   dist/linux/vst/VelmarStratum.so          -> ~/.vst/
#   dist/windows/vst3/VelmarStratum.vst3/    -> C:\Program Files\Common Files\VST3\
#       (Contents/x86_64-win/ for 64-bit hosts, Contents/x86-win/ for 32-bit hosts)
#   dist/windows/vst/VelmarStratum.dll       -> the 64-bit host's VST folder
#   dist/windows/aax/VelmarStratum.aaxplugin/ -> the AAX host's plug-in folder
# Each target system has a build folder of its own under build-dist/, with
# only the modules built (no tests, no benchmarks). A Windows target whose
# toolchain file or libraries are missing is skipped with a note, and the
# script says at the end which modules it could not make.
#   tools/build-dist.sh [--jobs N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
if [ "${1:-}" = "--jobs" ]; then jobs=$2; fi
dist="$root/dist"
builds="$root/build-dist"
missing=()

configure_and_build() {  # configure_and_build NAME [cmake args...] -- TARGET...
  local name=$1
  shift
  local args=()
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  local dir="$builds/$name"
  mkdir -p "$dir"
  echo "=== dist: $name"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTRATUM_BUILD_TESTS=OFF \
    -DSTRATUM_BUILD_BENCHMARKS=OFF "${args[@]}" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" --target "$@" -j "$jobs"
}

# A Windows target builds only with its toolchain file and its libraries.
windows_target_ready() {  # windows_target_ready win64|win32
  if [ ! -f "cmake/toolchain-$1.cmake" ]; then
    echo "dist: no cmake/toolchain-$1.cmake; its modules are skipped" >&2
    return 1
  fi
  if ! bash tools/build-windows-deps.sh "$1"; then
    echo "dist: the $1 libraries could not be built; its modules are skipped" >&2
    return 1
  fi
}

rm -rf "$dist"
mkdir -p "$dist/linux/vst3" "$dist/linux/vst" "$dist/windows/vst3" "$dist/windows/vst" "$dist/windows/aax"

configure_and_build linux -- VelmarStratum_vst3 VelmarStratum_vst2
cp -R "$builds/linux/VelmarStratum.vst3" "$dist/linux/vst3/"
cp "$builds/linux/vst/VelmarStratum.so" "$dist/linux/vst/"

# One Windows VST3 bundle holds both architectures: each build adds its
# Contents/<arch>-win folder.
if windows_target_ready win64; then
  configure_and_build win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win64.cmake -- \
    VelmarStratum_vst3_win VelmarStratum_vst2_win
  cp -R "$builds/win64/VelmarStratum.vst3" "$dist/windows/vst3/"
  cp "$builds/win64/vst/VelmarStratum.dll" "$dist/windows/vst/"
else
  missing+=("Windows VST3 (64-bit)" "Windows VST2 (64-bit)")
fi

if windows_target_ready win32; then
  win32_targets=(VelmarStratum_vst3_win)
  [ -d deliverables/aax-windows ] && win32_targets+=(VelmarStratum_aax_win)
  configure_and_build win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win32.cmake -- "${win32_targets[@]}"
  mkdir -p "$dist/windows/vst3/VelmarStratum.vst3/Contents"
  cp -R "$builds/win32/VelmarStratum.vst3/Contents/x86-win" "$dist/windows/vst3/VelmarStratum.vst3/Contents/"
  if [ -d "$builds/win32/VelmarStratum.aaxplugin" ]; then
    cp -R "$builds/win32/VelmarStratum.aaxplugin" "$dist/windows/aax/"
  fi
else
  missing+=("Windows VST3 (32-bit)" "Windows AAX (32-bit)")
fi

echo "=== dist: $dist"
(cd "$dist" && find . -type f | sort)
if [ ${#missing[@]} -gt 0 ]; then
  printf 'dist: not made: %s\n' "${missing[@]}" >&2
  exit 1
fi
