#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The step that makes the recipe book (at build and at install) works for a user who cannot write
# the engine's default lock folder: book-creation.sh CMAKE ISQL MAKE_DATABASE_SCRIPT SCHEMA
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cmake=$1 isql=$2 script=$3 schema=$4

debian_lock_folder
user_writes_lock_folder && skip "this user can write /tmp/firebird; run as root or as another user"

# The checkout may be closed to the other user: it gets copies of what the step reads.
cp "$script" "$schema" "$scratch/"
mkdir -m 777 "$scratch/Data"
book=$scratch/Data/RECEITA.gdb
as_user "$cmake" -DISQL="$isql" -DSCHEMA="$scratch/$(basename "$schema")" -DTARGET="$book" \
  -P "$scratch/$(basename "$script")" || fail "the book's creation step failed"
[ -s "$book" ] || fail "no book at $book"
echo 'select count(*) from Receita;' |
  as_user sh -c 'mkdir -m 700 "$HOME/lock" && FIREBIRD_LOCK=$HOME/lock "$0" -q -user SYSDBA "$1"' "$isql" "$book" ||
  fail "the new book holds no recipe table"
exit 0
