#!/usr/bin/env bash
# ./run started from another folder with a file named by a path relative to that folder: the
# program gets the file the user meant. The script runs in a copy of the repository whose package
# installation and build are stand-ins, and whose program tells what it was given.
set -euo pipefail
run_script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/repo/scripts" "$root/repo/build" "$root/work/sub"
cp "$run_script" "$root/repo/run"
cat > "$root/repo/scripts/common.sh" <<'STUB'
BUILD_PACKAGES=()
RUNTIME_PACKAGES=()
install_font_aliases() { :; }
configure_and_build() { :; }
STUB
printf '#!/bin/sh\nexit 0\n' > "$root/repo/scripts/ensure-packages.sh"
# The program opens the command line as one path, as 墨舟 does: its arguments joined by spaces.
cat > "$root/repo/build/mozhou" <<'STUB'
#!/usr/bin/env bash
cat -- "$*"
STUB
chmod +x "$root/repo/run" "$root/repo/scripts/ensure-packages.sh" "$root/repo/build/mozhou"
printf '笔记' > "$root/work/notes.txt"
# What the same path names from inside the repository.
printf '别处' > "$root/notes.txt"
printf '带空格' > "$root/work/my notes.txt"

fail=0
expect() {
  local got
  got=$(cd "$root/work/sub" && "$@" 2>&1) || true
  if [ "$got" != "$want" ]; then
    echo "FAILED: $* from work/sub gave \"$got\", not \"$want\"" >&2
    fail=1
  fi
}
want='笔记'; expect ../../repo/run ../notes.txt
want='笔记'; expect "$root/repo/run" "$root/work/notes.txt"
want='带空格'; expect ../../repo/run "../my notes.txt"
exit $fail
