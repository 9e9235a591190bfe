#!/usr/bin/env bash
# Runs a 32-bit Windows program under Debian's Wine (wine32:i386):
# wine32-run.sh PROGRAM.exe [ARGS...], or wine32-run.sh --stop. Everything else
# is as in tools/wine-run.sh, whose prefix it shares; the 32-bit toolchain file
# makes it the emulator of the 32-bit tests. Where the machine runs no 32-bit
# code itself, the kernel hands Wine's 32-bit loader to qemu-i386 (registered
# by tools/enable-i386-emulation.sh); each such process takes close to a
# minute to start.
set -euo pipefail
export STRATUM_WINE_LOADER=${STRATUM_WINE32:-/usr/lib/wine/wine}
exec "$(dirname "$0")/wine-run.sh" "$@"
