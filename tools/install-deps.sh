#!/usr/bin/env bash
# Installs, through apt-get, whatever the build, the tests and the content tools need and is missing.
# Quiet when everything is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libopenal-dev libogg-dev libvorbis-dev
  libpng-dev libjpeg-dev libexpat1-dev zlib1g-dev nettle-dev libfreetype-dev
  xvfb xauth xdotool
  clang libclang-rt-14-dev
  liblua5.4-dev fonts-dejavu-core
)
# The client's end-to-end test sends the window manager's close request through Xlib.
packages+=(libx11-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
