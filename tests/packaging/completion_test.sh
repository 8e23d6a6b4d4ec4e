#!/usr/bin/env bash
# completion_test.sh COMPLETION_FILE: what the kdsp completion offers for
# typical command lines.
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"

failures=0
# expect "LINE" "WORDS...": completes the last word of LINE (a trailing
# space starts a new, empty word).
expect() {
    local line=$1 want=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _kdsp kdsp "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got="${COMPREPLY[*]}"
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line' offers '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "kdsp b" "box"
expect "kdsp --v" "--version"
expect "kdsp help pr" "preset"
expect "kdsp value " "format parse --help"
expect "kdsp frame decode --transport " "serial tcp usb"
expect "kdsp box " "--tcp --serial --usb --help"
expect "kdsp box --usb d" "dump"
expect "kdsp box --tcp 127.0.0.1:8899 re" "recall restore"
expect "kdsp box --tcp 127.0.0.1:8899 recall " "system hint"
expect "kdsp box --tcp 127.0.0.1:8899 " "info modes dump get set recall store backup restore"
expect "kdsp fft " "--help"

if ((failures)); then
    exit 1
fi
echo "completion: all cases offer what they should"
