#!/bin/sh
# A Windows plug-in module exports exactly its format's entry points, under
# their plain names, and imports Windows system DLLs only (the run-time is
# linked in).
# usage: check-windows-module.sh OBJDUMP MODULE SYMBOL...   (every expected export)
objdump="$1"
module="$2"
shift 2
[ -f "$module" ] || { echo "no module at $module"; exit 1; }
dump=$("$objdump" -p "$module") || { echo "$objdump cannot read $module"; exit 1; }

# The export table: the lines after "[Ordinal/Name Pointer] Table" up to the
# first blank line, each "[ n] Name" (objdump 2.40; older ones lack the header).
exports=$(printf '%s\n' "$dump" | awk '
  /\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
  table && NF == 0 { table = 0 }
  table { print $NF }' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
if [ "$exports" != "$expected" ]; then
  echo "unexpected exports: $exports (expected: $expected)"
  exit 1
fi

# Libraries of Windows itself; anything else (the compiler's run-time DLLs,
# zlib, libpng) would have to ship beside the module.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll
 oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll wininet.dll winmm.dll "
# One line, every name between spaces: the list's line break would otherwise
# hide the name before it.
system_dlls=" $(echo $system_dlls) "
imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
[ -n "$imports" ] || { echo "no import table found"; exit 1; }
for dll in $imports; do
  case "$system_dlls" in
    *" $dll "*) ;;
    *) echo "imports $dll, which is no Windows system DLL"; exit 1 ;;
  esac
done
echo "exports and imports as expected: $(echo $imports)"
