#!/usr/bin/env bash
# Builds the exporter Tabrix.dll, its stand-in assemblies and the test program into bin/
# with Mono's compiler. Tabrix.dll and the stand-ins target the 2.0 profile.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$here/bin
mkdir -p "$bin"
lib=(mcs -nologo -sdk:2 -target:library -warnaserror+ -debug)
"${lib[@]}" -out:"$bin/ExcelInterop.dll" "$here"/ExcelInterop/*.cs
"${lib[@]}" -langversion:ISO-2 -r:System.Windows.Forms.dll -out:"$bin/WaitBox.dll" "$here"/WaitBox/*.cs
"${lib[@]}" -langversion:ISO-2 -r:System.Windows.Forms.dll -r:"$bin/WaitBox.dll" -out:"$bin/Methods.dll" "$here"/Methods/*.cs
"${lib[@]}" -langversion:ISO-2 -r:System.Data.dll -r:System.Windows.Forms.dll \
  -r:"$bin/ExcelInterop.dll" -r:"$bin/Methods.dll" -r:"$bin/WaitBox.dll" -out:"$bin/Tabrix.dll" "$here"/Tabrix/*.cs
mcs -nologo -sdk:4.5 -target:exe -warnaserror+ -debug -r:System.Data.dll -r:System.Windows.Forms.dll \
  -r:"$bin/ExcelInterop.dll" -r:"$bin/Methods.dll" -r:"$bin/WaitBox.dll" -r:"$bin/Tabrix.dll" \
  -out:"$bin/TabrixTests.exe" "$here"/tests/*.cs
