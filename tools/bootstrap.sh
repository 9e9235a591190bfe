#!/usr/bin/env bash
# Installs every Debian package listed in tools/debian-packages.txt,
# tools/debian-packages-windows.txt (the Windows cross builds and Wine) and
# tools/debian-packages-win32.txt (the 32-bit ones, i386 packages among them),
# lets 32-bit programs start (tools/enable-i386-emulation.sh), then builds the
# libraries Debian has only for Linux for both Windows targets
# (tools/build-windows-deps.sh). Idempotent: what is present is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t packages < <(grep -h -v -E '^\s*(#|$)' "$here/debian-packages.txt" \
  "$here/debian-packages-windows.txt" "$here/debian-packages-win32.txt")

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# Packages named NAME:i386 need the architecture; the package lists of the
# next apt-get update then include it.
if printf '%s\n' "${packages[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "bootstrap: adding the i386 architecture"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all ${#packages[@]} packages present"
else
  echo "bootstrap: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  # wine32:i386 brings matching upgrades of 64-bit libraries it shares with
  # the 64-bit ones; apt-get install takes them along.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

bash "$here/enable-i386-emulation.sh"
bash "$here/build-windows-deps.sh" win64 win32
