#!/usr/bin/env bash
# Installs the Debian packages the build needs (and any named on the command line), only those
# that are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config dpkg-dev file
          libsdl2-dev libepoxy-dev libfontconfig-dev libglm-dev libbullet-dev libopenal-dev libsqlite3-dev
          nlohmann-json3-dev libcli11-dev libstb-dev libimgui-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-league-spartan fonts-comfortaa fonts-dejavu-core "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq "${missing[@]}"
