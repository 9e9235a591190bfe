#!/usr/bin/env bash
# Builds the libraries that Debian ships only for Linux, for the Windows
# targets, from Debian's own source packages (bookworm main), statically, into
# build-deps/<target>/ of this checkout (git-ignored):
#   build-windows-deps.sh [TARGET...]      TARGET: win64 | win32 (default: both)
# Each library of each target is skipped when already built. Needs root (or
# sudo) the first time only, to let apt fetch source packages.
#
# A library is one build_<name> function below, listed in `libraries`; the
# helpers fetch its source package and build it with the target's toolchain.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build-deps"
libraries=(libpng libsndfile)

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(win64 win32)
for target in "${targets[@]}"; do
  [ -f "$root/cmake/toolchain-$target.cmake" ] || { echo "build-windows-deps: unknown target $target" >&2; exit 2; }
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# Source entries for the main archive, which is already configured: add
# deb-src to the Types of its stanza. The security archive serves no source
# files here, so its stanza stays as it is. Running this again changes nothing.
enable_main_sources() {
  local sources=/etc/apt/sources.list.d/debian.sources updated
  [ -f "$sources" ] || return 0
  updated=$(mktemp)
  awk '
    function flush() {
      if (is_main && types_line > 0 && block[types_line] !~ /deb-src/) block[types_line] = block[types_line] " deb-src"
      for (i = 1; i <= n; i++) print block[i]
      n = 0; is_main = 0; types_line = 0
    }
    /^[[:space:]]*$/ { flush(); print; next }
    {
      block[++n] = $0
      if ($1 == "Types:") types_line = n
      if ($1 == "URIs:" && $2 ~ /\/debian\/?$/) is_main = 1
    }
    END { flush() }
  ' "$sources" >"$updated"
  if ! cmp -s "$sources" "$updated"; then
    echo "build-windows-deps: enabling source packages of the main archive in $sources"
    "${sudo_cmd[@]}" cp "$updated" "$sources"
    "${sudo_cmd[@]}" apt-get update -q
  fi
  rm -f "$updated"
}

# The version of a source package in bookworm main, asked for explicitly:
# apt-get would otherwise look for the source of the newest binary, which may
# come from a suite whose sources are not served.
main_version() {  # main_version SOURCE_PACKAGE
  apt-cache madison "$1" 2>/dev/null |
    awk -F'|' '$3 ~ /[[:space:]]bookworm\/main Sources/ { gsub(/[[:space:]]/, "", $2); print $2; exit }'
}

# Unpacks a source package under build-deps/src once; sets `source_dir` and
# `version`.
sources_ready=0
fetch_source() {  # fetch_source SOURCE_PACKAGE
  local package=$1
  if [ "$sources_ready" -eq 0 ]; then
    enable_main_sources
    sources_ready=1
  fi
  version=$(main_version "$package")
  if [ -z "$version" ]; then
    "${sudo_cmd[@]}" apt-get update -q >&2
    version=$(main_version "$package")
  fi
  [ -n "$version" ] || { echo "build-windows-deps: no $package source package found" >&2; return 1; }
  local work="$deps/src" upstream=${version%-*}
  mkdir -p "$work"
  if [ ! -d "$work/$package-$upstream" ]; then
    echo "build-windows-deps: fetching $package=$version" >&2
    (cd "$work" && apt-get source -q "$package=$version" >&2)
  fi
  source_dir="$work/$package-$upstream"
}

# Configures, builds and installs a CMake project of a source package into the
# target's prefix; skipped when its stamp says it was built.
build_with_cmake() {  # build_with_cmake LIBRARY SOURCE_PACKAGE TARGET [cmake args...]
  local library=$1 package=$2 target=$3
  shift 3
  local prefix="$deps/$target"
  local stamp="$prefix/.$library-built"
  if [ -f "$stamp" ]; then
    echo "build-windows-deps: $library for $target present ($(cat "$stamp"))"
    return 0
  fi
  fetch_source "$package"
  echo "build-windows-deps: building $library $version for $target"
  local build_dir="$deps/build-$library-$target" log="$deps/$library-$target"
  rm -rf "$build_dir"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$target.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$log.configure.log" 2>&1 \
    || { cat "$log.configure.log"; return 1; }
  cmake --build "$build_dir" -j "$(nproc)" >"$log.build.log" 2>&1 || { cat "$log.build.log"; return 1; }
  cmake --install "$build_dir" >/dev/null
  echo "$package $version" >"$stamp"
  echo "build-windows-deps: $library installed in $prefix"
}

build_libpng() {  # build_libpng TARGET
  build_with_cmake libpng libpng1.6 "$1" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
}

# The sound files of the Windows stratum-host (64-bit only): WAV, AIFF and
# the other formats libsndfile reads by itself, without the external codec
# libraries (FLAC, Ogg, Vorbis, Opus, MPEG), which Debian ships for Linux only.
build_libsndfile() {  # build_libsndfile TARGET
  [ "$1" = win64 ] || return 0
  build_with_cmake libsndfile libsndfile "$1" \
    -DBUILD_SHARED_LIBS=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF \
    -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON
}

for target in "${targets[@]}"; do
  for library in "${libraries[@]}"; do
    "build_$library" "$target"
  done
done
