#!/bin/sh
# Makes the .ods form of every flat OpenDocument fixture in tests/data/workbooks/ods, converted
# once by LibreOffice with a private profile. Run from the root of the checkout; the results
# are committed, so the build and the tests never need LibreOffice for them.
set -eu
dir=tests/data/workbooks/ods
profile=file:///tmp/lo-profile-ods
for fods in "$dir"/*.fods; do
  soffice --headless -env:UserInstallation="$profile" --convert-to ods --outdir "$dir" "$fods" >/dev/null
done
ls "$dir"/*.ods | wc -l
