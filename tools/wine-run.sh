#!/usr/bin/env bash
# Runs a 64-bit Windows program under Debian's Wine: wine-run.sh PROGRAM.exe [ARGS...]
# "wine-run.sh --stop" ends the prefix's wineserver and every program in it.
# WINE_RUN_KEEP_DISPLAY=1 keeps DISPLAY for programs that show windows.
# The cross build's tests run through it (the toolchain file makes it their
# emulator); tools/wine32-run.sh runs 32-bit programs through it too.
# WINEPREFIX names the Wine prefix to use; the test runner sets a private one
# per run, and without one a prefix of this user under the temporary folder is
# used. Wine's own messages are silenced.
set -euo pipefail
wine_dir=/usr/lib/wine
# Debian's wine64 package keeps its loader in Wine's library folder, not on the path.
wine64=${STRATUM_WINE64:-$wine_dir/wine64}
loader=${STRATUM_WINE_LOADER:-$wine64}
if [ ! -x "$loader" ]; then
  echo "wine-run: no Wine loader at $loader (install wine64, and wine32:i386 for 32-bit programs)" >&2
  exit 127
fi
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/stratum-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
# No prompts for the .NET and HTML engines a new prefix would offer to fetch.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Where 32-bit code runs under qemu, Wine's 32-bit processes (the 64-bit
# loader starts some too) need the emulator to keep the low 3 GiB of address
# space for them, or Wine cannot map its shared data. Native runs ignore it.
export QEMU_RESERVED_VA=${QEMU_RESERVED_VA:-0xc0000000}
if [ "${1:-}" = "--stop" ]; then
  exec "$(dirname "$loader")/wineserver" -k
fi
# A prefix made by the 32-bit loader could run no 64-bit program; the 64-bit
# loader makes one that runs both, so 64- and 32-bit programs of a run meet
# in one prefix (and one "Local\" namespace).
if [ "$loader" != "$wine64" ] && [ ! -f "$WINEPREFIX/system.reg" ] && [ -x "$wine64" ]; then
  "$wine64" wineboot --init >/dev/null 2>&1 || true
fi
# The programs meet in the prefix's own object namespace; no window system is
# needed, except by window tests, which set WINE_RUN_KEEP_DISPLAY=1 to show
# their windows on DISPLAY.
if [ "${WINE_RUN_KEEP_DISPLAY:-}" != 1 ]; then
  unset DISPLAY WAYLAND_DISPLAY
fi
exec "$loader" "$@"
