#!/usr/bin/env bash
# Checks that every #include of the program's code points to its own floor or a floor below it.
# The floors, top to bottom, as in docs/architecture.md; each is one top-level folder. Tests,
# benchmarks and fuzz targets stand outside the floors and may include any of them.
# Prints each include that points upwards and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
floors=(app tools viewer engine painter formats layout search images styling model styles xml draw text resources base)
declare -A level
for i in "${!floors[@]}"; do level[${floors[$i]}]=$i; done
status=0
while IFS=: read -r file line target; do
  from=${file%%/*}
  to=${target%%/*}
  [[ -n ${level[$from]:-} && -n ${level[$to]:-} ]] || continue
  if (( level[$to] < level[$from] )); then
    echo "$file:$line: $from/ includes $target from the higher floor $to/"
    status=1
  fi
done < <(git grep -n -E '^#include "[a-z_]+/' -- "${floors[@]/%//*.h}" "${floors[@]/%//*.cpp}" |
           sed -E 's/^([^:]+):([0-9]+):#include "([^"]+)".*/\1:\2:\3/')
exit $status
