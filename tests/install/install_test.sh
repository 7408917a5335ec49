#!/usr/bin/env bash
# The installed module as a host outside the project meets it: the build is installed into a
# fresh prefix; a plain C host, built against the installed header with the system's C
# compiler, loads the installed libTabrix.so and must read of an answer file what examhost
# reads; the installed tabrix, with its built-in spreadsheet turned off, must find the
# spreadsheet through the installation's registry store, and without that store must meet the
# module's "not installed" message.
#
#   install_test.sh BUILD_DIR SOURCE_DIR C_COMPILER [C_FLAGS]
set -euo pipefail
build=$1 source=$2 cc=$3 cflags=${4:-}
answer_file="$source/tests/data/questions/answer-files/one_font_half.dat"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
mkdir -p "$tmp/home" "$tmp/tmp"
# Nothing the programs do may reach the developer's own store or temporary folder.
export HOME="$tmp/home" TMPDIR="$tmp/tmp" TABRIX_REGISTRY_ROOT="$tmp/user-registry"
unset XDG_DATA_HOME TABRIX_MODULE TABRIX_NO_BUILTIN_SERVER

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

for path in bin/examhost bin/tabrix lib/libTabrix.so lib/libTabrixSpreadsheet.so \
            lib/libtabrix_platform_com.so lib/libtabrix_platform_win.so include/tabrix/tabrix.h \
            share/doc/tabrix/README.md share/doc/tabrix/samples/question.dat \
            'share/tabrix/registry/HKEY_CLASSES_ROOT/Excel.Application/\values'; do
  [ -e "$prefix/$path" ] || fail "the installation has no $path"
done
grep -aq "$prefix/lib/libTabrixSpreadsheet.so" \
  "$prefix/share/tabrix/registry/HKEY_CLASSES_ROOT/Excel.Application/\\values" ||
  fail "the installation's registration does not name the installed server library"
runpath() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'; }
for program in "$prefix"/bin/*; do
  [ "$(runpath "$program")" = '$ORIGIN/../lib' ] || fail "run path of $program: $(runpath "$program")"
done
for library in "$prefix"/lib/*.so; do
  expected='$ORIGIN'
  # The LibreOffice spreadsheet also finds the office's libraries in its program folder.
  [ "$(basename "$library")" != libTabrixLibreOffice.so ] || expected='$ORIGIN:/usr/lib/libreoffice/program'
  [ "$(runpath "$library")" = "$expected" ] || fail "run path of $library: $(runpath "$library")"
done

# shellcheck disable=SC2086  # the flags are a list
"$cc" -std=c99 -Wall -Wextra -Werror $cflags -I "$prefix/include" \
  "$source/tests/install/c_host.c" -o "$tmp/c_host" -ldl || fail "the C host does not build"

examhost="$build/bin/examhost"
{
  echo "desc $("$examhost" desc)"
  echo "score $("$examhost" score "$answer_file")"
  "$examhost" report "$answer_file"
} >"$tmp/expected"
"$tmp/c_host" "$prefix/lib/libTabrix.so" "$answer_file" >"$tmp/c_host.out" || fail "the C host failed"
iconv -f GBK -t UTF-8 "$tmp/c_host.out" >"$tmp/actual"
diff -u "$tmp/expected" "$tmp/actual" || fail "the C host read otherwise than examhost"
echo "C host: $(sed -n 2p "$tmp/actual")"

# The spreadsheet through the registry.
cd "$source"
TABRIX_NO_BUILTIN_SERVER=1 "$prefix/bin/tabrix" grade samples/question.dat \
  samples/source/model.xlsx >"$tmp/grade.out" 2>&1 || { cat "$tmp/grade.out"; fail "tabrix grade"; }
grep -q '^score: 100$' "$tmp/grade.out" || { cat "$tmp/grade.out"; fail "no score 100 through the registry"; }
echo "tabrix grade through the registry: $(grep '^score:' "$tmp/grade.out")"

mv "$prefix/share/tabrix/registry" "$tmp/registry-away"
if TABRIX_NO_BUILTIN_SERVER=1 "$prefix/bin/tabrix" grade samples/question.dat \
     samples/source/model.xlsx >"$tmp/grade.out" 2>&1 && grep -q '^score: 100$' "$tmp/grade.out"; then
  fail "graded without any spreadsheet"
fi
grep -q '系统没有检测到Excel' "$tmp/grade.out" || { cat "$tmp/grade.out"; fail "no 'not installed' message"; }
echo "without a registration: the module's 'not installed' message"
