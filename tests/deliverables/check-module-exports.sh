#!/bin/sh
# A plug-in module exports exactly its format's entry points and nothing else,
# and needs nothing beyond the system's runtime libraries: on Linux every
# library it needs resolves; a Windows module (PE) imports Windows system
# DLLs only, so it runs without any run-time DLL installed beside it.
# usage: check-module-exports.sh MODULE SYMBOL...   (every expected export)
module="$1"
shift
[ -f "$module" ] || { echo "no module at $module"; exit 1; }

expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')

# Windows modules: the export name table and the import list of the PE headers.
pe_objdump() {
  for tool in x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump; do
    if command -v "$tool" >/dev/null && "$tool" -f "$module" 2>/dev/null | grep -q 'file format pei-'; then
      echo "$tool"
      return
    fi
  done
}
objdump_pe=$(pe_objdump)
if [ -n "$objdump_pe" ]; then
  headers=$("$objdump_pe" -p "$module")
  exports=$(printf '%s\n' "$headers" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^\t\[/ { print $NF; next } table { table = 0 }' |
    sort | tr '\n' ' ')
  if [ "$exports" != "$expected" ]; then
    echo "unexpected exported symbols: $exports (expected: $expected)"
    exit 1
  fi
  # The system's own libraries, which every Windows installation has.
  system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll comdlg32.dll comctl32.dll wininet.dll ole32.dll oleaut32.dll msvcrt.dll msimg32.dll shlwapi.dll winmm.dll "
  foreign=""
  for dll in $(printf '%s\n' "$headers" | awk '/DLL Name:/ { print tolower($3) }'); do
    case "$system_dlls" in
      *" $dll "*) ;;
      *) foreign="$foreign $dll" ;;
    esac
  done
  if [ -n "$foreign" ]; then
    echo "imports libraries that are not part of Windows:$foreign"
    exit 1
  fi
  echo "exports and imports as expected"
  exit 0
fi

exports=$(nm -D --defined-only "$module" | awk '{print $3}' | sort | tr '\n' ' ')
if [ "$exports" != "$expected" ]; then
  echo "unexpected exported symbols: $exports (expected: $expected)"
  exit 1
fi

missing=$(ldd "$module" | grep "not found")
if [ -n "$missing" ]; then
  echo "unresolved libraries:"
  echo "$missing"
  exit 1
fi
echo "exports and libraries as expected"
