# Sourced by ./run and ./test: makes sure the build tools and libraries are
# there, installing Debian's packages when run as root, and otherwise says
# exactly what to install.

splane_packages="cmake ninja-build g++ clang clang-format libclang-rt-14-dev libgtest-dev libbenchmark-dev libvterm-dev libpng-dev zlib1g-dev libasound2-dev scdoc mandoc groff-base dpkg-dev"

splane_missing_packages() {
  local missing=""
  command -v cmake >/dev/null 2>&1 || missing+=" cmake"
  command -v ninja >/dev/null 2>&1 || missing+=" ninja-build"
  command -v g++ >/dev/null 2>&1 || missing+=" g++"
  command -v clang++ >/dev/null 2>&1 || missing+=" clang"
  command -v clang-format >/dev/null 2>&1 || missing+=" clang-format"
  command -v scdoc >/dev/null 2>&1 || missing+=" scdoc"
  command -v mandoc >/dev/null 2>&1 || missing+=" mandoc"
  command -v groff >/dev/null 2>&1 || missing+=" groff-base"
  command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=" dpkg-dev"
  [ -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] ||
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1 || missing+=" libclang-rt-14-dev"
  [ -e /usr/include/gtest/gtest.h ] || missing+=" libgtest-dev"
  [ -e /usr/include/benchmark/benchmark.h ] || missing+=" libbenchmark-dev"
  [ -e /usr/include/vterm.h ] || missing+=" libvterm-dev"
  [ -e /usr/include/png.h ] || missing+=" libpng-dev"
  [ -e /usr/include/zlib.h ] || missing+=" zlib1g-dev"
  [ -e /usr/include/alsa/asoundlib.h ] || missing+=" libasound2-dev"
  echo "$missing"
}

splane_ensure_deps() {
  local missing
  missing=$(splane_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    { apt-get update -qq && apt-get install -y -qq $missing; } >&2 </dev/null || {
      echo "apt-get could not install:$missing" >&2
      return 1
    }
    missing=$(splane_missing_packages)
    [ -z "$missing" ] && return 0
  fi
  echo "splane needs these Debian packages:$missing" >&2
  echo "Install them with:  sudo apt-get install -y$missing" >&2
  return 1
}
