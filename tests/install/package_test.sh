#!/usr/bin/env bash
# The Debian package made by CPack: its Depends name the Debian runtime libraries the binaries
# use, it holds the installation's files under /usr, and unpacked into a clean folder its tabrix
# grades the packaged samples (everything done, part of it, nothing) at 100, 46 and 0.
#
#   package_test.sh BUILD_DIR
# Exits 77 (skipped) when dpkg-deb, which makes and unpacks Debian packages, is missing.
set -euo pipefail
build=$1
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
debs=("$tmp"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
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
