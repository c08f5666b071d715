#!/usr/bin/env bash
# Which command tools/install-packages runs apt-get through: it is given a PATH holding only fake
# id, dpkg, sudo and apt-get that log their calls, so nothing is installed.
# Usage: install_packages_test.sh <path of install-packages>
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run_case <name> <uid> <sudo present: yes|no> <packages present: yes|no> <expected status>
#          <expected log> <text the error output must hold, or "">
run_case() {
  local name=$1 uid=$2 with_sudo=$3 present=$4 want_status=$5 want_log=$6 want_err=$7
  local bin=$work/$name
  mkdir -p "$bin"
  ln -s "$(command -v env)" "$bin/env"
  printf '#!/bin/sh\n[ "$1" = -u ] && echo %s\n' "$uid" >"$bin/id"
  if [ "$present" = yes ]; then printf '#!/bin/sh\nexit 0\n' >"$bin/dpkg"
  else printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg"; fi
  # apt-get logs the user it would run as: the uid fake id gives, or 0 once sudo has run.
  printf '#!/bin/sh\necho "apt-get ${FAKE_ROOT:-%s} $1 $DEBIAN_FRONTEND" >>"%s"\n' \
    "$uid" "$bin/log" >"$bin/apt-get"
  if [ "$with_sudo" = yes ]; then
    # Like sudo's default policy, the command gets a fresh environment.
    printf '#!/bin/sh\necho "sudo" >>"%s"\nexec env -i FAKE_ROOT=0 PATH="$PATH" "$@"\n' \
      "$bin/log" >"$bin/sudo"
  fi
  chmod +x "$bin"/*
  : >"$bin/log"
  local status
  env -u DEBIAN_FRONTEND PATH="$bin" "$BASH" "$script" 2>"$bin/err" >/dev/null
  status=$?
  local log
  log=$(tr '\n' ';' <"$bin/log")
  if [ "$status" != "$want_status" ] || [ "$log" != "$want_log" ] ||
     { [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$bin/err"; }; then
    echo "FAIL $name: status $status (want $want_status), calls '$log' (want '$want_log')"
    sed 's/^/  stderr: /' "$bin/err"
    failures=$((failures + 1))
  fi
}

apt_as_root='apt-get 0 update noninteractive;apt-get 0 install noninteractive;'
run_case root_without_sudo 0 no no 0 "$apt_as_root" ""
run_case root_with_sudo 0 yes no 0 "$apt_as_root" ""
run_case user_with_sudo 1000 yes no 0 "sudo;apt-get 0 update noninteractive;sudo;apt-get 0 install noninteractive;" ""
run_case user_without_sudo 1000 no no 1 "" "Run this as root"
run_case user_without_sudo_names_packages 1000 no no 1 "" "apt-get install -y --no-install-recommends cmake"
run_case nothing_missing_user_without_sudo 1000 no yes 0 "" ""
run_case nothing_missing_user_with_sudo 1000 yes yes 0 "" ""

[ "$failures" -eq 0 ] && echo "install-packages: all cases pass"
exit $((failures > 0))
