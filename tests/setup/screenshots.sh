#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The guide's pictures can still be taken: every window the guide shows opens through its command
# on the sample book and gives a picture. screenshots.sh SOURCE_DIR BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source_dir=$1
build=$2
out=$scratch/images
bash "$source_dir/scripts/make-screenshots" "$build" "$out" >"$scratch/log" 2>&1 || fail "$(cat "$scratch/log")"
for f in "$source_dir"/docs/images/*.png; do
  png=$out/$(basename "$f")
  [ -s "$png" ] || fail "no picture $(basename "$f")"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG: $png"
done
[ "$(ls "$out" | wc -l)" -eq "$(ls "$source_dir"/docs/images/*.png | wc -l)" ] || fail "pictures the guide does not have: $(ls "$out")"
