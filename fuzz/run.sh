#!/bin/sh
# Builds the fuzz targets with clang and the sanitizers in build-fuzz and runs each one for
# FUZZ_SECONDS (default 600) on its seed corpus. New inputs collect in build-fuzz/corpus/<target>,
# crashing inputs in build-fuzz/crashes/<target>. Called by `make fuzz`.
set -e
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${FUZZ_SECONDS:-600}"
BUILD="${FUZZ_BUILD:-build-fuzz}"
TARGETS="${FUZZ_TARGETS:-fuzz_recordtable fuzz_openoutline fuzz_shortcut fuzz_opml fuzz_bookmarks fuzz_markdown fuzz_operations}"

if ! command -v clang++-14 >/dev/null || [ ! -d /usr/lib/llvm-14/lib/clang ] \
    || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang-14 libclang-rt-14-dev
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$BUILD" --target $TARGETS

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(pwd)/fuzz/lsan.supp:print_suppressions=0"
for target in $TARGETS; do
    mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes/$target" "$BUILD/stats"
    options=""
    [ -f "fuzz/$target.dict" ] && options="-dict=fuzz/$target.dict"
    case "$target" in
    fuzz_recordtable|fuzz_openoutline) options="-dict=fuzz/cds.dict" ;;
    # Inputs are sequences of changes: long ones reach deep outlines.
    fuzz_operations) options="-max_len=2048 -timeout=30" ;;
    esac
    echo "== $target for $FUZZ_SECONDS s"
    # shellcheck disable=SC2086
    VANTREL_FUZZ_STATS="$BUILD/stats/$target.txt" "$BUILD/fuzz/$target" "$BUILD/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=10 $options -print_final_stats=1 -close_fd_mask=3 \
        -artifact_prefix="$BUILD/crashes/$target/"
done
