#!/usr/bin/env bash
# Makes 32-bit x86 Linux programs (Wine's 32-bit loader) start on this
# machine. Where the kernel runs them itself nothing is done. Where it cannot
# (IA-32 emulation off: "Exec format error"), qemu-i386 from qemu-user-static
# is registered with binfmt_misc, with the F flag so that the kernel opens the
# emulator once at registration and finds it whatever file system or
# namespace the program starts in. Idempotent; needs root (or sudo) when it
# registers.
set -euo pipefail
probe=${STRATUM_I386_PROBE:-/usr/lib/wine/wine}
emulator=/usr/bin/qemu-i386-static
binfmt=/proc/sys/fs/binfmt_misc
entry=qemu-i386

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ! -x "$probe" ]; then
  echo "enable-i386-emulation: no 32-bit program at $probe to try (install wine32:i386)" >&2
  exit 1
fi
if "$probe" --version >/dev/null 2>&1; then
  echo "enable-i386-emulation: 32-bit programs run on this machine"
  exit 0
fi

if [ ! -e "$binfmt/register" ]; then
  echo "enable-i386-emulation: mounting binfmt_misc"
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ -e "$binfmt/$entry" ]; then
  echo "enable-i386-emulation: $entry is registered already"
else
  [ -x "$emulator" ] || { echo "enable-i386-emulation: no $emulator (install qemu-user-static)" >&2; exit 1; }
  echo "enable-i386-emulation: registering $entry for 32-bit x86 programs"
  # An ELF header of class 32-bit, little-endian, version 1, type executable
  # or shared object (the mask lets 2 and 3 pass), machine i386.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s\n' ":$entry:M::$magic:$mask:$emulator:F" | "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
fi
# QEMU_RESERVED_VA, which Wine needs under the emulator, is set by tools/wine-run.sh.
if ! QEMU_RESERVED_VA=0xc0000000 "$probe" --version >/dev/null 2>&1; then
  echo "enable-i386-emulation: 32-bit programs still do not start" >&2
  exit 1
fi
echo "enable-i386-emulation: 32-bit programs run under $emulator"
