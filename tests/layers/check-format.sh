#!/usr/bin/env bash
# Every C++ source of the tree is formatted as .clang-format says.
set -u
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2
tool=$(command -v clang-format-14 || command -v clang-format) || { echo "clang-format not found" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
    printf 'Not formatted (run %s -i on them):\n' "$tool"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "${#files[@]} sources formatted"
