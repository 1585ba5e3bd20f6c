#!/usr/bin/env bash
# scripts/check-layers on a copy of the sources: it passes on them as they are, and each
# kind of crossing put into the copy makes it fail and name the file.
set -euo pipefail
root="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

fresh() {
  rm -rf "$work/p"
  mkdir -p "$work/p"
  cp -r "$root/src" "$root/docs" "$root/scripts" "$work/p/"
}

fresh
python3 "$work/p/scripts/check-layers" "$work/p" > /dev/null || fail "the sources as they are"

# Each case: a change to the copy, then a text the report must contain.
cases=(
  'echo "#include \"framework/dc.h\"" >> src/model/cell_grid.cpp|src/model/cell_grid.cpp (model) includes framework/dc.h'
  'echo "#include <QWidget>" >> src/net/client_socket.cpp|includes <QWidget> of QtWidgets'
  'echo "#include <QString>" >> src/formats/byte_stream.cpp|src/formats/byte_stream.cpp (formats) includes <QString>'
  'sed -i "s/PUBLIC net_records/PUBLIC Qt6::Widgets net_records/" src/core/CMakeLists.txt|doc_core links Qt6::Widgets'
  'mkdir src/stray && touch src/stray/stray.h|src/stray/stray.h belongs to no target'
  'echo "file(GLOB extra *.cpp)" >> src/model/CMakeLists.txt|file(GLOB'
  'echo "include_directories(src)" >> src/model/CMakeLists.txt|global include_directories'
  'echo "add_library(orphan STATIC orphan.cpp)" >> src/model/CMakeLists.txt|target orphan'
  'echo "add_library(base_extra STATIC extra.cpp)" >> src/base/CMakeLists.txt|src/base holds 2 targets (base, base_extra)'
)
for c in "${cases[@]}"; do
  change="${c%%|*}"
  expect="${c#*|}"
  fresh
  (cd "$work/p" && eval "$change")
  if out=$(python3 "$work/p/scripts/check-layers" "$work/p" 2>&1); then
    fail "passed after: $change"
  elif [[ "$out" != *"$expect"* ]]; then
    fail "after '$change' the report lacks '$expect': $out"
  fi
done

[[ $failures -eq 0 ]] && echo "check-layers test: all cases as expected"
exit $((failures > 0))
