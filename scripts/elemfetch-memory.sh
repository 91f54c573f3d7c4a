#!/bin/bash
# Peak memory of ELEMFETCH converting a large element-data answer.
# Generates an answer of about SIZE_MB megabytes (default 300) in a scratch
# folder, lets ELEMFETCH fetch it from there as a local file, and prints its
# peak resident memory next to the size of the catalogue it installed: the
# peak should stay within about twice that plus a constant.
# FORMAT (default json): json, a Small-Body Database answer; csv, a ready
# catalogue in the program's own form (CP932); csv-utf8, the same in UTF-8
# with Japanese names (encoded as CP932 while it is read).
# Usage: scripts/elemfetch-memory.sh BUILD_DIR [SIZE_MB] [FORMAT]
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [SIZE_MB]}
size_mb=${2:-300}
format=${3:-json}
case "$format" in json | csv | csv-utf8) ;; *) echo "FORMAT is json, csv or csv-utf8" >&2; exit 1 ;; esac
tool=$(find "$(realpath "$build")" -name ELEMFETCH -type f -perm -u+x | head -n 1)
[ -n "$tool" ] || { echo "ELEMFETCH not built in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
answer="$work/answer.json"
[ "$format" = json ] || answer="$work/answer.csv"
python3 - "$answer" "$size_mb" "$format" <<'PY'
import sys
path, size_mb, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
if form != "json":
    # Rows of some 330 bytes or more (long names), so that any answer up to
    # ELEMFETCH's limit stays within the catalogue's million bodies.
    utf8 = form == "csv-utf8"
    pad_bytes = max(230, (size_mb << 20) // 950000 - 100)
    pad = ("小惑星" * (pad_bytes // 9)) if utf8 else ("x" * pad_bytes)
    header = '"種別","天体名",0,0,0,0,0,0,0,0,0,0,0\r\n"出典","generated",0,0,0,0,0,0,0,0,0,0,0\r\n'
    with open(path, "wb") as f:
        enc = "utf-8" if utf8 else "cp932"
        f.write(header.encode(enc))
        n, written, limit = 0, 0, size_mb << 20
        while written < limit:
            a = 1.5 + (n % 1000) / 400.0
            e = (50 + n % 400) / 1000.0
            row = ('"MBA","%d Body%d %s",2461000.5,%.6f,%.3f,%.3f,%.3f,%.3f,0,0,%.6f,%.6f,%.3f\r\n'
                   % (n + 1, n + 1, pad, a * (1 - e), e, n % 30, (n * 7) % 360, n % 360, a, a ** 1.5,
                      (n * 13) % 360)).encode(enc)
            f.write(row)
            written += len(row)
            n += 1
    print("answer (%s): %d MB, %d bodies" % (form, written >> 20, n))
    sys.exit(0)
# Rows of some 360 bytes or more (an unused "note" field as real answers
# carry more fields than the catalogue keeps), so that any answer up to
# ELEMFETCH's limit stays within the catalogue's million bodies.
fields = ["full_name", "epoch", "e", "a", "i", "om", "w", "ma", "per_y", "class", "note"]
note = "x" * max(230, (size_mb << 20) // 950000 - 130)
with open(path, "w") as f:
    f.write('{"signature":{"version":"1.0"},"fields":[' + ",".join('"%s"' % x for x in fields) + '],"data":[')
    n, written, limit = 0, 0, size_mb << 20
    while written < limit:
        a = 1.5 + (n % 1000) / 400.0
        row = ('["  %d Body%d (2001 AB%d)","2461000.5","0.%03d","%.6f","%.3f","%.3f","%.3f","%.3f","%.6f","MBA","%s"]'
               % (n + 1, n + 1, n % 97, 50 + n % 400, a, n % 30, n % 360, (n * 7) % 360, (n * 13) % 360, a ** 1.5,
                  note))
        f.write(("," if n else "") + row)
        written += len(row) + 1
        n += 1
    f.write('],"count":%d}' % n)
print("answer: %d MB, %d bodies" % (written >> 20, n))
PY
cd "$work"
PLAVORIA_ELEMENTS_URL="$answer" /usr/bin/time -f "%M" -o "$work/peak" "$tool" no-such-program >/dev/null 2>"$work/err" || true
grep -v "no-such-program" "$work/err" >&2 || true
peak_kb=$(tail -n 1 "$work/peak")
cat_kb=$(( $(stat -c %s "$work/ast_com.csv") / 1024 ))
echo "installed catalogue: $((cat_kb / 1024)) MB; ELEMFETCH peak resident memory: $((peak_kb / 1024)) MB"
echo "peak / catalogue: $(python3 -c "print(round($peak_kb / $cat_kb, 2))")"
