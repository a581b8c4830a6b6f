#!/usr/bin/env bash
# Game code reaches each platform module only through the header at the top of its folder
# (platform/tween/tween.h), so what a module keeps inside can change without touching the game.
# Prints every other platform include of src/ outside src/platform and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../../src"
bad=$(grep -rnE '#include "platform/' --include='*.h' --include='*.cpp' . |
      grep -v '^\./platform/' | grep -vE '"platform/([a-z_]+)/\1\.h"' || true)
[ -z "$bad" ] && exit 0
echo "game code includes platform headers that are not a module's public header:"
echo "$bad"
exit 1
