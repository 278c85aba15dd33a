# Sourced by the tests beside it: moves to a scratch folder, and defines `expect`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
# A test may take rights away from its own files, which would keep them from going.
trap 'chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT
cd "$scratch"

# expect STATUS PATTERN COMMAND...: the command ends with that status, and all that it prints matches the glob.
expect() {
    local status=0 output
    output=$("${@:3}" 2>&1) || status=$?
    [[ $status == "$1" && $output == $2 ]] && return
    printf '%s\nexpected status %s and: %s\ngot status %s and: %s\n' "${*:3}" "$1" "$2" "$status" "$output" >&2
    exit 1
}
