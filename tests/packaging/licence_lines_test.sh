#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project names its licence in its first lines, so a
# file copied out of the tree still says under which terms it may be used.
set -euo pipefail
cd "$1"
missing=$(find . \( -path ./data -o -path './build*' -o -path ./.git \) -prune -o -type f \
               \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name CMakeLists.txt \) -print |
          while read -r f; do
              head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"
          done)
if [ -n "$missing" ]; then
    echo "no SPDX-License-Identifier line in the first three lines of:" >&2
    echo "$missing" >&2
    exit 1
fi
