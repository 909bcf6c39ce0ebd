#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make install as a user who is not root: the program with its Bin/Data layout under the prefix,
# the desktop's files under the user's data folder, valid for the desktop's own checkers, and a
# book that a second install keeps. As root also the system-wide install, whose book the users of
# a group can open. install.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build=$1
id=org.mexolar.Mexolar

debian_lock_folder
# A build of root's is closed to the other user for writing: give it the one file the install
# writes there, under a component name of its own.
if [ "$(id -u)" -eq 0 ]; then
  install -o nobody -m 644 /dev/null "$build/install_manifest_Unspecified.txt"
fi
prefix=$scratch/opt/Mexolar
install_as_user() { as_user cmake --install "$build" --component Unspecified --prefix "$prefix" >/dev/null; }
sql_as_user() {
  as_user sh -c 'mkdir -p -m 700 "$HOME/lock" && FIREBIRD_LOCK=$HOME/lock isql-fb -q -user SYSDBA "$0"' "$1"
}
chmod 777 "$scratch"
install_as_user || fail "make install failed"

share=$scratch/home/.local/share
for f in "$prefix/Bin/Mexolar" "$prefix/Bin/Florinel.bpl" "$prefix/Data/RECEITA.gdb" \
         "$share/applications/$id.desktop" "$share/metainfo/$id.metainfo.xml" \
         "$share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/$id.png
  # A PNG's width and height are the two big-endian words after its signature and header length.
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "no $size x $size icon: $png"
done
[ -x "$prefix/Bin/Mexolar" ] || fail "the program is not executable"
[ "$(stat -c %U "$prefix/Data/RECEITA.gdb")" = "$(as_user id -un)" ] || fail "the book is not the user's"
grep -qx "Exec=$prefix/Bin/Mexolar" "$share/applications/$id.desktop" || fail "the menu entry starts another program"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the menu entry shows another icon"
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate refuses the menu entry"
appstreamcli validate --no-net --strict "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli refuses the metainfo"

# What the cook entered survives another install.
echo "insert into Responsavel (Nome) values ('Dona Benta'); commit;" | sql_as_user "$prefix/Data/RECEITA.gdb" ||
  fail "cannot write the installed book"
install_as_user || fail "the second install failed"
# Read the whole answer first: grep -q would stop reading early, and under pipefail isql's broken pipe
# would then count as a failure.
names=$(echo "select Nome from Responsavel;" | sql_as_user "$prefix/Data/RECEITA.gdb")
grep -q "Dona Benta" <<<"$names" || fail "the second install replaced the book: $names"

# make uninstall takes back every file the install put, by its manifest, and leaves the book with
# what it holds.
manifest=$build/install_manifest_Unspecified.txt
for f in "$share/applications/$id.desktop" "$prefix/Bin/Mexolar" "$share/metainfo/$id.metainfo.xml"; do
  grep -qxF "$f" "$manifest" || fail "the manifest does not list $f"
done
as_user make --no-print-directory -C "$(dirname "${BASH_SOURCE[0]}")/../.." uninstall MANIFEST="$manifest" >/dev/null ||
  fail "make uninstall failed"
left=$(find "$prefix" "$share" ! -type d | sort)
[ "$left" = "$prefix/Data/RECEITA.gdb" ] || fail "make uninstall left or took other files: ${left:-nothing}"
names=$(echo "select Nome from Responsavel;" | sql_as_user "$prefix/Data/RECEITA.gdb")
grep -q "Dona Benta" <<<"$names" || fail "make uninstall touched the book: $names"

# System-wide: root installs outside its home; a member of the group opens the book, others not.
if [ "$(id -u)" -eq 0 ] && getent group users >/dev/null; then
  system=$scratch/system/Mexolar
  HOME=$scratch/root MEXOLAR_SHARE_DIR=$scratch/system/share MEXOLAR_GROUP=users \
    cmake --install "$build" --component Unspecified --prefix "$system" >/dev/null || fail "the system-wide install failed"
  [ "$(stat -c '%G %a' "$system/Data/RECEITA.gdb")" = "users 660" ] || fail "the book is not the group's: $(stat -c '%U:%G %a' "$system/Data/RECEITA.gdb")"
  member() { setpriv --reuid=nobody --regid=nogroup --groups="$1" env -u FIREBIRD_LOCK HOME="$scratch/home" "${@:2}"; }
  echo "insert into Responsavel (Nome) values ('Tia Nastácia'); commit;" |
    member users sh -c 'FIREBIRD_LOCK=$HOME/lock isql-fb -q -user SYSDBA "$0"' "$system/Data/RECEITA.gdb" ||
    fail "a member of the group cannot open the system-wide book"
fi
exit 0
