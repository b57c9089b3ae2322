#!/usr/bin/env bash
# Regenerates the five conversion tables in resources/tables/ from OpenCC's character tables
# and the program's own code page tables (resources/codepages/).
# Needs opencc and libopencc-data (apt-get install -y opencc libopencc-data) and python3;
# the program does not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
data=/usr/share/opencc
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
opencc_dict -i "$data/STCharacters.ocd2" -o "$work/st.txt" -f ocd2 -t text
opencc_dict -i "$data/TSCharacters.ocd2" -o "$work/ts.txt" -f ocd2 -t text
python3 "$here/codetables.py" "$work/st.txt" "$work/ts.txt" "$here/../codepages" "$here/../tables"
