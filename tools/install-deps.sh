#!/usr/bin/env bash
# Installs, through apt-get, whatever the build and the tests need and is missing; with --content also
# what the content builders under tools/content/ need. Quiet when everything is already there.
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
# The test that the committed language files are what their source makes runs their builder.
packages+=(python3)
# Only the content builders (tools/content/build.sh) need these; the build, the run and the tests do not.
if [ "${1:-}" = "--content" ]; then
  packages+=(librsvg2-bin espeak-ng sox libsox-fmt-all vorbis-tools fonts-dejavu-core fonts-dejavu-extra
             imagemagick)
fi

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
