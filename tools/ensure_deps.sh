# Sourced by ./run and ./test: makes sure the build tools and libraries are
# there, installing Debian's packages when run as root, and otherwise says
# exactly what to install. `splane_ensure_deps run` asks only for what
# building and running the programs needs; `splane_ensure_deps test` asks
# for that and for the test, fuzz and packaging tools as well.

# What building the release programs needs: the compiler and build tools,
# the manual page generator, and the headers of the libraries linked.
splane_missing_run_packages() {
  local missing=""
  command -v cmake >/dev/null 2>&1 || missing+=" cmake"
  command -v ninja >/dev/null 2>&1 || missing+=" ninja-build"
  command -v g++ >/dev/null 2>&1 || missing+=" g++"
  command -v scdoc >/dev/null 2>&1 || missing+=" scdoc"
  [ -e /usr/include/png.h ] || missing+=" libpng-dev"
  [ -e /usr/include/zlib.h ] || missing+=" zlib1g-dev"
  [ -e /usr/include/alsa/asoundlib.h ] || missing+=" libasound2-dev"
  echo "$missing"
}

# What the tests, the fuzzers, the format and source checks and the
# package check add to that.
splane_missing_test_packages() {
  local missing
  missing=$(splane_missing_run_packages)
  command -v clang++ >/dev/null 2>&1 || missing+=" clang"
  command -v clang-format >/dev/null 2>&1 || missing+=" clang-format"
  command -v clang-tidy >/dev/null 2>&1 || missing+=" clang-tidy"
  command -v mandoc >/dev/null 2>&1 || missing+=" mandoc"
  command -v groff >/dev/null 2>&1 || missing+=" groff-base"
  command -v dpkg-shlibdeps >/dev/null 2>&1 || missing+=" dpkg-dev"
  command -v lintian >/dev/null 2>&1 || missing+=" lintian"
  [ -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] ||
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a >/dev/null 2>&1 || missing+=" libclang-rt-14-dev"
  [ -e /usr/include/gtest/gtest.h ] || missing+=" libgtest-dev"
  [ -e /usr/include/benchmark/benchmark.h ] || missing+=" libbenchmark-dev"
  [ -e /usr/include/vterm.h ] || missing+=" libvterm-dev"
  echo "$missing"
}

# splane_ensure_deps run|test: one line says what is installed; apt-get's
# own messages are shown only when it fails.
splane_ensure_deps() {
  local need=$1 missing log options=""
  # The programs alone need none of what the packages merely recommend.
  [ "$need" = run ] && options="--no-install-recommends"
  missing=$(splane_missing_${need}_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "splane: installing the Debian packages it needs:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086  # one word per package or option
    if ! log=$({ apt-get update -qq && apt-get install -y -qq $options $missing; } 2>&1 </dev/null); then
      printf '%s\n' "$log" >&2
      echo "apt-get could not install:$missing" >&2
      return 1
    fi
    missing=$(splane_missing_${need}_packages)
    [ -z "$missing" ] && return 0
  fi
  echo "splane needs these Debian packages:$missing" >&2
  echo "Install them with:  sudo apt-get install -y$missing" >&2
  return 1
}
