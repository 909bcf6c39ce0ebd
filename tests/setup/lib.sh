# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of the set-up tests (sourced). A test that needs an ordinary user runs as one: itself when
# it is not root, else "nobody", with the lock folder the way Debian's firebird3.0 package leaves it.
set -euo pipefail

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch folder removed at exit; as root it is opened to the other user.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

# Debian makes /tmp/firebird 0770 firebird:firebird at install and at every boot. As root, make it
# so when it is absent; an existing folder is left as it is, since other Firebird programs use it.
debian_lock_folder() {
  if [ "$(id -u)" -eq 0 ] && [ ! -e /tmp/firebird ]; then
    install -d -m 0770 /tmp/firebird
    getent group firebird >/dev/null && chown firebird:firebird /tmp/firebird
  fi
}

# Runs a command as an ordinary user who cannot write /tmp/firebird, with a clean environment.
as_user() {
  local cmd=(env -u FIREBIRD_LOCK -u FIREBIRD -u XDG_RUNTIME_DIR -u TMPDIR HOME="$scratch/home" "$@")
  mkdir -p "$scratch/home"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$scratch/home"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${cmd[@]}"
  else
    "${cmd[@]}"
  fi
}

# True when the user of as_user can write the default lock folder: then the test proves nothing.
user_writes_lock_folder() {
  as_user sh -c '[ ! -e /tmp/firebird ] && [ -w /tmp ] || [ -w /tmp/firebird ]'
}
