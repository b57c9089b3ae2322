#!/bin/sh
# cups-pdf calls this in place of Ghostscript, with Ghostscript's arguments, the PostScript file
# last. Cairo's PostScript (the test queue's renderer) gives the subsets of one font the same
# FontName; Ghostscript then merges them and draws the glyphs that clash from a Type 3 font without
# a Unicode map, so their text is lost from the PDF. Each repeated name gets a suffix of its own.
for input; do :; done
if [ -f "$input" ]; then
  LC_ALL=C awk '/^\/FontName \/[^ ]+ def$/ { n = seen[$2]++; if (n) $2 = $2 "-" n } { print }' "$input" >"$input.names" \
    && mv "$input.names" "$input"
fi
exec gs "$@"
