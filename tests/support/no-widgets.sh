#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when one of the given test binaries links Qt Widgets. Each must link QtCore, so that a
# binary ldd cannot read does not pass unseen.
lStatus=0
for lFile in "$@"; do
  lLinks=$(ldd "$lFile") || { echo "ldd cannot read $lFile"; lStatus=1; continue; }
  grep -q 'libQt6Core' <<<"$lLinks" || { echo "$lFile: no QtCore seen"; lStatus=1; }
  if grep -q 'libQt6Widgets\|libQt6Gui' <<<"$lLinks"; then
    echo "$lFile links the widgets"
    lStatus=1
  fi
done
[ $# -gt 0 ] || { echo "no binaries given"; lStatus=1; }
exit $lStatus
