#!/usr/bin/env bash
# front_door_test.sh KDSP KDSP_CONSOLE KDSP_BOXSIM: each program answers
# --help and --version, kdsp has help per command, and the console without
# a display says what to set instead of aborting.
set -uo pipefail
kdsp=$1 console=$2 boxsim=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# check STATUS PATTERN COMMAND...: exit status and the first line of stdout.
check() {
    local want_status=$1 pattern=$2
    shift 2
    local out status
    out=$("$@" 2>/dev/null)
    status=$?
    [[ $status -eq $want_status ]] || fail "$* exits $status, expected $want_status"
    [[ ${out%%$'\n'*} =~ $pattern ]] || fail "$* prints '${out%%$'\n'*}', expected /$pattern/"
}

version='^[0-9]+\.[0-9]+\.[0-9]+( \(git [^)]+\))?$'
check 0 "^kdsp ${version:1}" "$kdsp" --version
check 0 "^kdsp-console ${version:1}" env -u DISPLAY -u WAYLAND_DISPLAY "$console" --version
check 0 "^kdsp-boxsim ${version:1}" "$boxsim" --version
check 0 '^usage: kdsp COMMAND' "$kdsp" --help
for command in value frame response fft preset box fleet diff devices measure; do
    check 0 "^usage: kdsp $command" "$kdsp" "$command" --help
done
check 0 '^Usage: .*kdsp-console' env -u DISPLAY -u WAYLAND_DISPLAY "$console" --help
check 0 '^Usage: .*kdsp-boxsim' "$boxsim" --help

err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$console" 2>&1 >/dev/null)
status=$?
[[ $status -eq 1 ]] || fail "kdsp-console without a display exits $status, expected 1"
[[ $err == "kdsp-console: "*DISPLAY*QT_QPA_PLATFORM=offscreen* && $err != *$'\n'* ]] ||
    fail "kdsp-console without a display says '$err'"

if ((failures)); then
    exit 1
fi
echo "front doors: all programs answer"
