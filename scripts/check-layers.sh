#!/bin/bash
# Checks that the source folders form layers: a file includes only headers of
# its own folder or of a folder below it.
#   core <- ui <- elements, table, views, approach <- sim <- startup <- windowmain.cpp
# (main.cpp, the program, includes core/ alone: the windows are loaded by it)
# The three window folders of one layer never include each other.
# Prints every include that breaks the order and exits 1 if there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rank() {
  case "$1" in
    core) echo 0 ;;
    ui) echo 1 ;;
    elements | table | views | approach) echo 2 ;;
    sim) echo 3 ;;
    startup) echo 4 ;;
    *) echo -1 ;;
  esac
}

bad=0
for dir in core ui elements table views approach sim startup; do
  from=$(rank "$dir")
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    to=$(rank "$target")
    [ "$to" -lt 0 ] && continue          # generated headers and the like
    [ "$target" = "$dir" ] && continue
    if [ "$to" -ge "$from" ]; then
      echo "upward or sideways include: $file -> $target/"
      bad=1
    fi
  done < <(grep -HE '^#include "[^/"]+/' "$dir"/*.cpp "$dir"/*.h 2>/dev/null || true)
done
exit $bad
