# What the benchmark scripts share; sourced, with root set to the repository.

# needs TOOL...: ends the script unless every TOOL is on PATH.
needs() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "bench/$(basename "$0"): $tool is missing" >&2; exit 1; }
  done
}

# release_build DIR TARGET...: sets build to DIR or, when DIR is empty, to a
# release build in build-bench/, and builds the TARGETs there.
release_build() {
  build=$1
  shift
  if [ -z "$build" ]; then
    build=$root/build-bench
    echo "building release binaries in $build" >&2
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHEXPORT_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
}
