# shellcheck shell=bash
# For test scripts (bash) whose check needs something the machine may lack.
# Source it, and give the test SKIP_RETURN_CODE 77 in CMake:
#   . "$(dirname "$0")/../support/prerequisite.sh"
#   command -v lintian >/dev/null ||
#       skip_or_fail_without_prerequisite "lintian (tools/setup-machine test installs it)"
# Without it the check is skipped; under CI=true, where tools/setup-machine has
# installed everything, it fails, since a skip would hide a broken set-up.
skip_or_fail_without_prerequisite() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: missing on this machine, and CI=true requires it: $*" >&2
        exit 1
    fi
    echo "SKIP: missing on this machine: $*"
    exit 77
}
