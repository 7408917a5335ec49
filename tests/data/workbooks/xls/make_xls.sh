#!/bin/sh
# Converts the fixture workbooks (<name>.fods beside <name>.props.json in the folder given) to
# legacy binary workbooks with LibreOffice, and copies their oracles beside them. Run once;
# the results are committed, so the build and the tests never need the source folder.
#   tests/data/workbooks/xls/make_xls.sh /path/to/fixtures/workbooks
set -eu
src=${1:?usage: make_xls.sh FIXTURE_FOLDER}
out=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d /tmp/lo-profile-xls.XXXXXX)
trap 'rm -rf "$profile"' EXIT
for fods in "$src"/*.fods; do
  name=$(basename "$fods" .fods)
  soffice -env:UserInstallation=file://"$profile" --headless --convert-to xls --outdir "$out" "$fods" >/dev/null
  cp "$src/$name.props.json" "$out/$name.props.json"
done
