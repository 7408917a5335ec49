#!/usr/bin/env bash
# The Debian package made by CPack: its Depends name the Debian runtime libraries the binaries
# use, it holds the installation's files under /usr, and unpacked into a clean folder its tabrix
# grades the packaged samples (everything done, part of it, nothing) at 100, 46 and 0.
#
# When the build has the LibreOffice spreadsheet (WITH_LIBREOFFICE is TRUE), tabrix-libreoffice
# holds it and its registration, and unpacked beside tabrix it grades a sample with the office.
#
#   package_test.sh BUILD_DIR [WITH_LIBREOFFICE REGISTER_SERVER]
# Exits 77 (skipped) when dpkg-deb, which makes and unpacks Debian packages, is missing.
set -euo pipefail
build=$1
with_libreoffice=${2:-FALSE}
register_server=${3:-}
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is not installed" >&2
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/tmp"
export HOME="$tmp/home" TMPDIR="$tmp/tmp" TABRIX_REGISTRY_ROOT="$tmp/user-registry"
unset XDG_DATA_HOME TABRIX_MODULE TABRIX_NO_BUILTIN_SERVER

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/package/tabrix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tabrix .deb: $(ls "$tmp/package")"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Package names only, one a line: "libc6 (>= 2.34), libuuid1" -> libc6, libuuid1.
tr ',' '\n' <<<"$depends" | awk '{print $1}' >"$tmp/depends"
# zlib comes with libminizip1: no binary of the package links it directly.
for package in libc6 libstdc++6 libuuid1 libminizip1; do
  grep -Fxq -- "$package" "$tmp/depends" || fail "Depends lacks $package"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$tmp/files"
for path in ./usr/bin/examhost ./usr/bin/tabrix ./usr/lib/libTabrix.so \
            ./usr/lib/libTabrixSpreadsheet.so ./usr/include/tabrix/tabrix.h \
            ./usr/share/doc/tabrix/README.md ./usr/share/doc/tabrix/samples/question.dat \
            ./usr/share/tabrix/registry/HKEY_CLASSES_ROOT/Excel.Application/; do
  grep -Fxq -- "$path" "$tmp/files" || fail "the package has no $path"
done

dpkg-deb -x "$deb" "$tmp/root"
grep -aq "/usr/lib/libTabrixSpreadsheet.so" \
  "$tmp/root/usr/share/tabrix/registry/HKEY_CLASSES_ROOT/Excel.Application/\\values" ||
  fail "the package's registration does not name /usr/lib/libTabrixSpreadsheet.so"
cd "$tmp/root/usr/share/doc/tabrix"
"$tmp/root/usr/bin/tabrix" --version >"$tmp/version.out" 2>&1 || { cat "$tmp/version.out"; fail "tabrix --version"; }
# The packaged samples: everything done, part of it, nothing.
"$tmp/root/usr/bin/tabrix" grade samples/question.dat samples/source/model.xlsx samples/source/partial.xlsx \
  samples/source/start.xlsx --json --out "$tmp/graded" >"$tmp/grade.out" 2>"$tmp/grade.err" ||
  { cat "$tmp/grade.out" "$tmp/grade.err"; fail "tabrix grade from the package"; }
for expected in "model.xlsx 100" "partial.xlsx 46" "start.xlsx 0"; do
  read -r name score <<<"$expected"
  grep -q "\"submission\": \"samples/source/$name\", .*\"score\": $score," "$tmp/grade.out" ||
    { cat "$tmp/grade.out"; fail "$name does not score $score"; }
done
echo "tabrix grade from the unpacked package: model 100, partial 46, start 0"

office_debs=("$tmp"/package/tabrix-libreoffice_*.deb)
if [ "$with_libreoffice" != TRUE ]; then
  [ ! -e "${office_debs[0]}" ] || fail "a build without the office made $(basename "${office_debs[0]}")"
  exit 0
fi
[ ${#office_debs[@]} -eq 1 ] && [ -f "${office_debs[0]}" ] || fail "cpack made no tabrix-libreoffice .deb"
office_deb=${office_debs[0]}
echo "package: $(basename "$office_deb"), Depends: $(dpkg-deb -f "$office_deb" Depends)"
dpkg-deb -f "$office_deb" Depends | grep -q "libreoffice-calc" || fail "tabrix-libreoffice does not depend on libreoffice-calc"
dpkg-deb -x "$office_deb" "$tmp/root"
grep -aq "/usr/lib/libTabrixLibreOffice.so" \
  "$tmp/root/usr/share/tabrix/registry/HKEY_CLASSES_ROOT/Excel.Application/libreoffice/\\values" ||
  fail "the package's registration does not name /usr/lib/libTabrixLibreOffice.so"
# The packaged registration names /usr/lib, where nothing is installed here: the user's store
# names the unpacked library.
"$register_server" --store "$TABRIX_REGISTRY_ROOT" --choice libreoffice Excel.Application \
  "$tmp/root/usr/lib/libTabrixLibreOffice.so" || fail "register_server"
TABRIX_SPREADSHEET=libreoffice "$tmp/root/usr/bin/tabrix" grade samples/question.dat \
  samples/source/partial.xlsx --json >"$tmp/office.out" 2>"$tmp/office.err" ||
  { cat "$tmp/office.out" "$tmp/office.err"; fail "tabrix grade with the packaged LibreOffice spreadsheet"; }
grep -q '"score": 46,' "$tmp/office.out" || { cat "$tmp/office.out"; fail "partial.xlsx does not score 46 with LibreOffice"; }
echo "tabrix grade with the packaged LibreOffice spreadsheet: partial 46"
