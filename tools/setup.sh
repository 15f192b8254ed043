#!/usr/bin/env bash
# Installs what the build, the tests and the client need, when it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang pkg-config lld
          qt6-base-dev qt6-base-private-dev libwayland-dev qt6-multimedia-dev libgif-dev libgumbo-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core
          # The X protocol library a second start activates the first copy's
          # window through; the window managers its tests run under, metacity
          # with a session bus of its own.
          libxcb1-dev openbox metacity xfwm4 dbus-daemon
          # The program on Wayland: a compositor without a screen and Qt's
          # Wayland plug-in (tests/program/test_waylandstates.cpp).
          weston qt6-wayland)
for option in "$@"; do
  case "$option" in
    --with-clang) packages+=(libclang-rt-dev) ;;
    # What the Debian package is built and checked with (tools/package.sh,
    # the tests of tests/install): the package tools, Debian's package
    # checker and the validators of desktop entries and AppStream metadata.
    --with-packaging) packages+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    # What the music player plays through (the tests need none of it): the
    # media framework's playback elements, the MP3 and WAV decoders, the
    # MIDI parser and synthesizer, a small General MIDI sound font and the
    # sound-system outputs.
    --with-music) packages+=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
                             timgm6mb-soundfont gstreamer1.0-alsa gstreamer1.0-pulseaudio) ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
