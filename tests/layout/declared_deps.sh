#!/usr/bin/env bash
# Each folder's library declares exactly the modules its sources include (its DEPS in the
# folder's CMakeLists.txt), so programs link the graph the code has: a module used but not
# declared, or declared but not used, is printed and fails the check.
set -euo pipefail
cd "$(dirname "$0")/../../src"
status=0
lines() { [ -z "$1" ] || printf '%s\n' $1; }
for list in */CMakeLists.txt platform/*/CMakeLists.txt; do
  dir=$(dirname "$list")
  self=gw_$(echo "$dir" | tr / _)
  used=$(cat "$dir"/*.h "$dir"/*.cpp 2>/dev/null | grep -oE '^#include "[a-z_]+(/[a-z_]+)?/' |
         sed -E 's|^#include "||; s|/$||' | while read -r path; do
           top=${path%%/*}
           if [ "$top" = platform ]; then echo "gw_platform_${path#platform/}";
           elif [ -f "$top/CMakeLists.txt" ]; then echo "gw_$top"; fi
         done | { grep -vx "$self" || true; } | sort -u)
  declared=$(grep -oE '\bgw_[a-z_]+' "$list" | { grep -vx -e gw_library -e "$self" || true; } | sort -u)
  if [ "$used" != "$declared" ]; then
    echo "$list:"
    comm -23 <(lines "$used") <(lines "$declared") | sed 's/^/  included, not in DEPS: /'
    comm -13 <(lines "$used") <(lines "$declared") | sed 's/^/  in DEPS, not included: /'
    status=1
  fi
done
exit $status
