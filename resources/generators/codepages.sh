#!/usr/bin/env bash
# Regenerates resources/cp936.bin and resources/cp950.bin from ICU's Windows tables.
# Needs libicu-dev (apt-get install -y libicu-dev); the program does not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 "$here/codepages.cpp" -o "$out/codepages" -licuuc
"$out/codepages" "$here/../codepages"
