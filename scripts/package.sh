#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build under build/ (run scripts/setup.sh
# first) and checks it: its control fields, its contents and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v lintian >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends lintian
fi

rm -f build/barovane_*.deb
cmake --build build -j"$(nproc)" --target package
debs=(build/barovane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: expected one build/barovane_*.deb" >&2; exit 1; }
deb=${debs[0]}

dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee build/package-contents.txt
for path in usr/bin/barovane usr/bin/barovane-cli usr/share/doc/barovane/copyright \
            usr/share/man/man1/barovane-cli.1.gz; do
    grep -q " \./$path\$" build/package-contents.txt || { echo "package: $path missing" >&2; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Section)" = science ] || { echo "package: section is not science" >&2; exit 1; }
# Errors fail; warnings and notes are shown for a person to judge.
lintian --display-info --fail-on error "$deb"
echo "package: $deb"
