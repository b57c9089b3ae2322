#!/usr/bin/env bash
# Makes the given locales (zh_CN.UTF-8 …) available, the Debian way: each is enabled in
# /etc/locale.gen, so that the locales package keeps it when it regenerates them, and only the
# missing ones are generated. Quick when all are there.
set -euo pipefail

# locale -a spells zh_CN.UTF-8 as zh_CN.utf8.
normalised() { sed -E 's/\.(.*)$/.\L\1/; s/\.utf-8$/.utf8/' <<<"$1"; }

available=$(locale -a)
missing=()
for wanted in "$@"; do
  grep -qxF "$(normalised "$wanted")" <<<"$available" || missing+=("$wanted")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
for wanted in "${missing[@]}"; do
  entry="$wanted ${wanted#*.}"
  if ! grep -qxF "$entry" /etc/locale.gen 2>/dev/null; then
    if grep -qxF "# $entry" /etc/locale.gen 2>/dev/null; then
      $sudo sed -i "s/^# $entry\$/$entry/" /etc/locale.gen
    else
      echo "$entry" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
  fi
done
$sudo locale-gen --keep-existing
