# Sourced by the test scripts that go on after a failed check, to report every
# failure of a run at once: fail MESSAGE counts one; finish_checks SUMMARY
# ends the script, with status 1 when any check failed.
failures=0
fail() {
    printf 'FAIL: %s\n' "$*" >&2
    failures=$((failures + 1))
}
finish_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failed" >&2
        exit 1
    fi
    echo "$1"
}

# colour NAME prints that colour of the window and the page, from the list
# both are made from (the scripts that use it live in a folder of tests/).
colour() {
    awk -v name="$1" '$1 == name { print $2 }' "$(dirname "$0")/../../resources/colours.txt"
}
