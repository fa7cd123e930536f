#!/usr/bin/env bash
# Builds every fuzz harness of tests/fuzz with clang's libFuzzer and the
# address and undefined-behaviour sanitizers, and runs each for a bounded
# time over a copy of its seed corpus (the copy keeps new inputs out of the
# source tree). Needs clang++ and its fuzzer runtime (Debian: clang,
# libclang-rt-14-dev).
#
#   tools/fuzz.sh [SECONDS]      default 30 seconds per harness
# Environment: CXX (default clang++), FUZZ_WORK (default a temporary directory,
# removed at the end unless a harness failed: it then holds the crash input),
# FUZZ_CACHE (default build-fuzz/ in the repository: the built harnesses,
# each named by a hash of its sources, flags and compiler, so a harness
# whose sources did not change is not built again).
set -euo pipefail

seconds="${1:-30}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cxx="${CXX:-clang++}"
status=0
if [[ -n ${FUZZ_WORK:-} ]]; then
  work=$FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d -t karmitas-fuzz.XXXXXX)
  trap '[[ $status -eq 0 ]] && rm -rf "$work"' EXIT
fi

# The platform sources the harnesses reach; nothing that needs SDL.
sources=(platform/pcx.cpp platform/picture_library.cpp platform/surface.cpp platform/key_script.cpp core/text/cp866.cpp)
# The case-file and site-file readers and the case writer, their calculations
# and JSON; toml++ compiled in, so the fuzzer instruments it too.
# The whole core (pure, and what the readers and the JSON call into grows).
mapfile -t core_sources < <(find "$root/core" -name '*.cpp' | sort)
case_sources=("$root"/cases/*.cpp "${core_sources[@]}")
# The header the build generates from the worked examples, made the same way.
mkdir -p "$work/generated"
cat > "$work/generate.cmake" <<'CMAKE'
file(READ "${json}" worked_examples_json)
configure_file("${input}" "${output}" @ONLY)
CMAKE
cmake -D input="$root/cases/worked_examples_json.h.in" -D json="$root/examples/worked_examples.json" \
      -D output="$work/generated/worked_examples_json.h" -P "$work/generate.cmake"
# RapidJSON's stack adds to its null pointer before its first allocation (a
# pattern of its header, harmless in practice): its headers are not checked.
echo 'src:/usr/include/rapidjson/*' > "$work/ubsan-ignore.txt"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off -I"$root" -I"$work/generated"
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fsanitize-ignorelist="$work/ubsan-ignore.txt")

cache="${FUZZ_CACHE:-$root/build-fuzz}"
mkdir -p "$cache"
for harness in "$root"/tests/fuzz/fuzz_*.cpp; do
  stem="$(basename "$harness" .cpp)"
  name="${stem#fuzz_}"
  srcs=()
  extra=()
  if [[ $name == case_file || $name == site_file ]]; then
    for s in "${case_sources[@]}"; do [[ $s == */core/text/cp866.cpp ]] || srcs+=("$s"); done
    # NDEBUG as in Debian's built library, whose own assertions are off.
    extra=(-DTOML_HEADER_ONLY=1 -DNDEBUG -pthread)
  fi
  for s in "${sources[@]}"; do srcs+=("$root/$s"); done
  # The hash covers every header of the tree too: any of them may be included.
  key=$({ "$cxx" --version; printf '%s\n' "${flags[@]}" "${extra[@]}"; cat "$harness" "${srcs[@]}" "$work/generated/worked_examples_json.h";
          find "$root/cases" "$root/core" "$root/platform" -name '*.h' -print0 | sort -z | xargs -0 cat; } |
        sed "s|$work|WORK|g" | sha256sum | cut -c1-16)
  binary="$cache/$stem-$key"
  if [[ -x $binary ]]; then
    echo "== $stem: unchanged, not built again"
  else
    echo "== $stem: building"
    rm -f "$cache/$stem"-*
    # A harness that does not build fails alone; the others still run.
    if ! "$cxx" "${flags[@]}" "${extra[@]}" "$harness" "${srcs[@]}" -o "$binary.tmp"; then
      echo "== $stem: FAILED to build" >&2
      status=1
      continue
    fi
    mv "$binary.tmp" "$binary"
  fi
  corpus="$work/corpus-$name"
  mkdir -p "$corpus"
  if [[ -d "$root/tests/fuzz/corpus/$name" ]]; then
    cp -r "$root/tests/fuzz/corpus/$name/." "$corpus/"
  fi
  echo "== $stem: fuzzing for ${seconds}s"
  # -timeout: an input that takes longer than 10 s is reported as a hang.
  if ! (cd "$work" && "$binary" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048 \
          -artifact_prefix="$work/$stem-" "$corpus"); then
    echo "== $stem: FAILED, see the crash input in $work" >&2
    status=1
  fi
done
exit $status
