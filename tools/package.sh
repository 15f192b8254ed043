#!/usr/bin/env bash
# Builds the Debian package, corvanth_<version>_amd64.deb, in the checkout's
# top folder: installs what is missing, builds the program in a build folder
# of its own (build-package: no tests, no benchmarks) with Debian's hardening
# flags, and packs it with CPack. Install it with
#   apt-get install ./corvanth_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" --with-packaging
dir="$root/build-package"
# Every hardening Debian offers, besides its defaults: all symbols bound at
# start (bindnow), the fortified C library functions and the rest. Built by
# GCC, Debian's compiler: with clang the C library fortifies none of the
# printf family.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CC=gcc CXX=g++
cflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
bash "$root/tools/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DCORVANTH_TESTS=OFF -DCORVANTH_BENCH=OFF -DCORVANTH_HEADER_CHECK=OFF \
  -DCMAKE_STRIP="$root/tools/debstrip.sh" \
  -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
rm -rf "$dir/package"
(cd "$dir" && cpack -G DEB -B "$dir/package" >/dev/null)
deb=$(cd "$dir/package" && ls corvanth_*_amd64.deb)
cp "$dir/package/$deb" "$root/$deb"
echo "Built $root/$deb"
echo "Install it with: apt-get install ./$deb   (from $root, as root)"
