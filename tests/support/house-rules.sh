#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The house rules of ARCHITECTURE.md that a reading of the sources can prove: house-rules.sh RULE
# SOURCE_DIR fails, naming file and line, on every place that breaks RULE.
#   floors   every quoted #include of src/, tests/, bench/ and fuzz/ names its file from src/ (or a
#            test support folder) and points down the floor table of ARCHITECTURE.md, never up; no
#            units of src/ include each other in a circle
#   licence  every source, script and build file carries its SPDX line at its head
#   statements  every statement text of src/ lies in a named builder (a function whose name ends in
#            SQL, or the table of schema parts), and tests/data/test_Statements.cpp calls each builder
#            a header of src/ declares
#   handlers every connection of src/ui goes through ui/common/Handlers.h
#   clock    only platform/Clock.cpp reads the system's date
#   notation above the platform and outside the file formats, no number or date is written or read
#            but through platform/Notation.h
#   names    no unit but the original ones carries a prefix, a form's unit is F + its form, and every
#            constant (namespace or class scope, or static) is k-prefixed
set -uo pipefail
lRule=${1:?rule}
cd "${2:?source dir}" || exit 2

# The C++ sources of the tree, build folders left out.
Sources() { find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort; }

# file<TAB>line<TAB>included name, for every #include "..." of the C++ sources.
Includes() {
  Sources | xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    sed -E 's/^([^:]*):([0-9]+):.*include[[:space:]]*"([^"]*)".*/\1\t\2\t\3/'
}

CheckFloors() {
  local lStatus=0 lFile lLine lName lTarget lDir
  # Which file an include names: from src/, else beside the includer or in a test support folder
  # (only outside src/). The forms' generated ui_*.h and moc files are the build's, not ours.
  local lEdges
  lEdges=$(Includes | while IFS=$'\t' read -r lFile lLine lName; do
    lDir=$(dirname "$lFile")
    lTarget=
    if [ -f "src/$lName" ]; then
      lTarget="src/$lName"
    elif [[ $lName == ui_*.h || $lName == *.moc ]]; then
      continue
    elif [[ $lFile != src/* ]]; then
      for lRoot in "$lDir" tests/support tests/support/book tests/ui/recipe bench/support; do
        [ -f "$lRoot/$lName" ] && { lTarget="$lRoot/$lName"; break; }
      done
    fi
    printf '%s\t%s\t%s\t%s\n' "$lFile" "$lLine" "$lName" "${lTarget:--}"
  done)
  # Nothing outside the database room speaks to the Firebird client.
  if grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*<firebird/' src tests bench fuzz | grep -v '^src/platform/db/'; then
    echo "floors: the Firebird client is included outside src/platform/db"
    lStatus=1
  fi
  awk -F'\t' -v aTable=ARCHITECTURE.md '
    # The floor table: one row a floor, lowest first; a row names its folders in backticks.
    BEGIN {
      while ((getline lRow < aTable) > 0) {
        if (lRow ~ /^\| floor \|/) { lIn = 1; continue }
        if (!lIn) continue
        if (lRow !~ /^\|/) break
        if (lRow ~ /^\| *---/) continue
        split(lRow, lCells, "|")
        lName = lCells[2]; gsub(/^ +| +$/, "", lName)
        ++lCount; gName[lCount] = lName
        lFolders = lCells[3]
        while (match(lFolders, /`src\/[^`]*`/)) {
          gFolder[substr(lFolders, RSTART + 1, RLENGTH - 2)] = lCount
          lFolders = substr(lFolders, RSTART + RLENGTH)
        }
      }
      if (lCount < 2) { print "floors: no floor table in " aTable; exit 2 }
      # A test folder stands on the floor of the room it mirrors; the benchmarks on the entry,
      # the fuzzer on the data layer. Test support stands on the highest floor it includes.
      gMirror["tests/package"] = "src/platform/rtl"; gMirror["tests/server"] = "src/app"; gMirror["tests/ui"] = "src/ui/main"
      gMirror["bench"] = "src/app"; gMirror["fuzz"] = "src/data"
      gMirror["tests/support"] = "-"; gMirror["bench/support"] = "-"
    }
    # The floor of the longest folder of the table that holds aPath, 0 for none.
    function FloorOf(aPath,   lPath) {
      for (lPath = aPath; lPath ~ /\//; sub(/\/[^\/]*$/, "", lPath)) if (lPath in gFolder) return gFolder[lPath]
      return 0
    }
    function OwnFloor(aPath,   lPath, lMirror) {
      if (aPath ~ /^src\//) return FloorOf(aPath)
      for (lPath = aPath; lPath ~ /\//; sub(/\/[^\/]*$/, "", lPath)) {
        if (lPath in gMirror) return gMirror[lPath] == "-" ? -1 : FloorOf(gMirror[lPath] "/x")
        if (lPath ~ /^tests\//) { lMirror = lPath; sub(/^tests\//, "src/", lMirror); if (FloorOf(lMirror "/x")) return FloorOf(lMirror "/x") }
      }
      return -1
    }
    {
      gEdge[NR] = $0
      if ($4 == "-") { printf "%s:%s: \"%s\" is not named from src/\n", $1, $2, $3; gBad = 1; next }
      gUses[$1] = gUses[$1] " " $4; gFiles[$1] = 1; gFiles[$4] = 1
    }
    END {
      if (gBad) lStatus = 1
      for (f in gFiles) {
        gFloor[f] = OwnFloor(f)
        if (gFloor[f] == 0) { print "floors: " f " is in no floor of the table"; lStatus = 1 }
        gNeeds[f] = gFloor[f] > 0 ? gFloor[f] : 1
      }
      # A support unit needs what its header and its implementation include.
      for (f in gFiles) if (gFloor[f] < 0 && f ~ /\.h$/) { c = f; sub(/\.h$/, ".cpp", c); if (c in gUses) gUses[f] = gUses[f] " " c }
      for (lChanged = 1; lChanged;) {
        lChanged = 0
        for (f in gUses) if (gFloor[f] < 0) {
          n = split(gUses[f], lTargets, " ")
          for (i = 1; i <= n; ++i) if (gNeeds[lTargets[i]] > gNeeds[f]) { gNeeds[f] = gNeeds[lTargets[i]]; lChanged = 1 }
        }
      }
      for (i = 1; i in gEdge; ++i) {
        split(gEdge[i], e, "\t")
        if (e[4] == "-" || gFloor[e[1]] < 0) continue
        if (gNeeds[e[4]] > gFloor[e[1]]) {
          printf "%s:%s: \"%s\" stands on the floor %s, above this file'"'"'s floor %s\n", e[1], e[2], e[3], gName[gNeeds[e[4]]], gName[gFloor[e[1]]]
          lStatus = 1
        }
      }
      # No two units of src/ (a header with its implementation) need each other, however far round.
      for (i = 1; i in gEdge; ++i) {
        split(gEdge[i], e, "\t")
        if (e[1] !~ /^src\// || e[4] !~ /^src\//) continue
        u = Unit(e[1]); v = Unit(e[4])
        if (u != v && !((u, v) in gArrow)) { gArrow[u, v] = 1; gNext[u] = gNext[u] " " v }
      }
      for (u in gNext) if (!gColour[u]) Visit(u, u)
      exit lStatus
    }
    function Unit(aFile) { sub(/\.(h|cpp)$/, "", aFile); return aFile }
    function Visit(aUnit, aPath,   n, lNext, i, v) {
      gColour[aUnit] = 1
      n = split(gNext[aUnit], lNext, " ")
      for (i = 1; i <= n; ++i) {
        v = lNext[i]
        if (gColour[v] == 1) { print "floors: an include circle: " aPath " -> " v; lStatus = 1 }
        else if (!gColour[v]) Visit(v, aPath " -> " v)
      }
      gColour[aUnit] = 2
    }' <<<"$lEdges" || lStatus=1
  [ $lStatus -eq 0 ] && echo "floors: every include points down"
  return $lStatus
}

CheckLicence() {
  local lStatus=0 lFile
  while read -r lFile; do
    head -n 3 "$lFile" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' && continue
    echo "$lFile: no SPDX-License-Identifier line at its head"
    lStatus=1
  done < <({
    find src tests bench fuzz package desktop cmake db \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.cmake' \
      -o -name CMakeLists.txt -o -name '*.sql' \)
    find scripts .ci -type f
    echo CMakeLists.txt
    echo Makefile
  } | sort)
  [ $lStatus -eq 0 ] && echo "licence: every source names its licence"
  return $lStatus
}

CheckStatements() {
  local lStatus=0 lBuilder
  # A line that starts a statement text names its function: the last one begun at the line's start.
  Sources | grep '^src/.*\.cpp$' | xargs awk '
    FNR == 1 { lFunction = "" }
    /^[A-Za-z].*\(/ && !/^(namespace|using|#)/ {
      lHead = $0; sub(/\(.*/, "", lHead); n = split(lHead, lWords, /[^A-Za-z0-9_]+/); lFunction = lWords[n]
    }
    tolower($0) ~ /"(select|insert into|update [a-z_]+ set|delete from|execute block)[^a-z_]/ {
      if (lFunction !~ /SQL$/ && lFunction != "Parts") {
        printf "%s:%d: a statement text outside a builder (in %s)\n", FILENAME, FNR, lFunction
        lStatus = 1
      }
    }
    END { exit lStatus }' || lStatus=1
  for lBuilder in $(grep -rhoE 'static (QString|QStringList|const QString&) [A-Za-z]+SQL\(' src --include=*.h |
    sed -E 's/.* ([A-Za-z]+SQL)\(/\1/' | sort -u); do
    grep -q "::$lBuilder(" tests/data/test_Statements.cpp && continue
    echo "tests/data/test_Statements.cpp does not pin $lBuilder"
    lStatus=1
  done
  [ $lStatus -eq 0 ] && echo "statements: every statement text in a pinned builder"
  return $lStatus
}

# Passes with aPassed when nothing comes on the input, else shows what came and fails with aFailed.
Forbid() {
  local lFound
  lFound=$(cat)
  [ -z "$lFound" ] && { echo "$1"; return 0; }
  echo "$lFound"
  echo "$2"
  return 1
}

CheckHandlers() {
  Forbid "handlers: every connection guarded" "handlers: a bare connect( in the windows: use ui/common/Handlers.h" \
    < <(grep -rnE '(^|[^A-Za-z_])connect\(' src/ui | grep -v '^src/ui/common/Handlers\.')
}

CheckClock() {
  Forbid "clock: only Today() reads the date" "clock: read the date through Today() of platform/Clock.h" \
    < <(grep -rnE 'QDate(Time)?::current(Date|DateTime|DateTimeUtc)\(' src | grep -v '^src/platform/Clock\.cpp:')
}

CheckNotation() {
  Forbid "notation: every number and date through Notation" \
    "notation: write and read numbers and dates through platform/Notation.h" \
    < <(grep -rnE "toDouble\(|toFloat\(|number\([^)]*'[fgeE]'|fromString\(|toString\(Qt::ISODate|QLocale\(\)\.|\.toString\([^)]*\"[dMy]" \
      src/catalogue src/data src/ui src/app)
}

CheckNames() {
  local lStatus=0 lFile lBase lForm
  # Units and their tests: the original u-units alone keep their prefix.
  while read -r lFile; do
    lBase=$(basename "$lFile")
    lBase=${lBase%.*}
    lBase=${lBase#test_}
    [[ $lBase =~ ^u[A-Z] && $lBase != uReceita && $lBase != uDBConfiguration ]] || continue
    echo "$lFile: a unit prefix only the original units carry"
    lStatus=1
  done < <(Sources)
  # A form's unit: F + the form's name, its class Tfrm + that name, its .ui beside it.
  while read -r lFile; do
    lForm=$(basename "$lFile" .ui)
    [ -f "${lFile%.ui}.h" ] && grep -q "class Tfrm${lForm#F}\b" "${lFile%.ui}.h" && [[ $lForm == F* ]] && continue
    echo "$lFile: a form's unit is F + its name, holding Tfrm + that name"
    lStatus=1
  done < <(find src -name '*.ui' | sort)
  # Constants: at namespace scope (the house format does not indent namespaces), in a class or
  # static in a function, a value fixed for the program's life is k + its name; locals are l.
  Sources | xargs awk '
    /^(inline |static )*(const|constexpr) / || /^[[:space:]]+static (inline )?(const|constexpr) / {
      lLine = $0
      sub(/[[:space:]]*(=|\{|\[|\().*/, "", lLine)
      n = split(lLine, lWords, /[^A-Za-z0-9_]+/)
      lName = lWords[n]
      if (lName ~ /^[a-z]+[A-Z]/ && lName !~ /^k[A-Z]/ && lName !~ /^l[A-Z]/ || lName ~ /^l[A-Z]/ && $0 ~ /(const|constexpr) /) {
        if ($0 ~ ("\\*[[:space:]]*" lName "([^A-Za-z0-9_]|$)")) next  # a pointer that may be moved is no constant
        printf "%s:%d: the constant %s is not k-prefixed\n", FILENAME, FNR, lName
        lStatus = 1
      }
    }
    END { exit lStatus }' || lStatus=1
  [ $lStatus -eq 0 ] && echo "names: every unit and constant named by the house rule"
  return $lStatus
}

case $lRule in
  floors) CheckFloors ;;
  licence) CheckLicence ;;
  statements) CheckStatements ;;
  handlers) CheckHandlers ;;
  clock) CheckClock ;;
  names) CheckNames ;;
  notation) CheckNotation ;;
  *) echo "unknown rule $lRule"; exit 2 ;;
esac
