#!/usr/bin/env bash
# The program's --convert and --export-png as a user runs them, with no display at all:
# an ANSI picture built by hand with printf (escape sequences and a SAUCE record) is
# converted to XBin and back and exported as PNG, as is an XBin picture in the 8 x 8 font;
# bad arguments exit 2, a file that is
# not a regular one is refused without waiting, and every failure names its cause.
#   batch_mode_test.sh PATH-TO-QUORVEL
set -euo pipefail
quorvel="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
# Nothing to show windows on: the modes must not need it.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" "$@"; }

cd "$work"
{
  printf '\033[0;1;33;44m Quorvel \033[0m\r\n'
  printf '\033[31m\333\333\033[3C\033[5;37;42mblink\033[0m\r\n'
  printf '\033[3;30H\033[36m*\032'
  # SAUCE: id, version, title, author, group, date, size, character/ANSI, 40 x 3, no
  # comments, iCE colours, no font name.
  printf 'SAUCE00%-35s%-20s%-20s%-8s' "By hand" "printf" "shell" "20240131"
  printf '\000\000\000\000\001\001\050\000\003\000\000\000\000\000\000\001'
  printf '%.0s\000' {1..22}
} > hand.ans
[[ $(wc -c < hand.ans) -gt 128 ]] || fail "the hand-made file"

run --convert hand.ans hand.xb 2> err.txt || fail "--convert to .xb: $(cat err.txt)"
[[ "$(head -c 5 hand.xb | od -An -c | tr -d ' ')" == "XBIN032" ]] || fail "hand.xb is no XBin file"
# Width 40 and height 3 in the header.
[[ "$(head -c 9 hand.xb | tail -c 4 | od -An -tu1 | tr -s ' ')" == " 40 0 3 0" ]] || fail "hand.xb's size"
run --convert hand.xb back.ans 2> err.txt || fail "--convert back to .ans: $(cat err.txt)"
run --convert back.ans again.ans 2> err.txt || fail "--convert .ans to .ans: $(cat err.txt)"
cmp -s back.ans again.ans || fail "an ANSI file written twice differs"
grep -q "By hand" again.ans || fail "the title did not travel"

run --export-png hand.ans hand.png 2> err.txt || fail "--export-png: $(cat err.txt)"
[[ "$(head -c 8 hand.png | od -An -tx1 | tr -d ' ')" == "89504e470d0a1a0a" ]] || fail "hand.png is no PNG file"
# 40 x 3 cells of 8 x 16: 320 x 48 pixels in the IHDR chunk.
[[ "$(head -c 24 hand.png | tail -c 8 | od -An -tu1 | tr -s ' ')" == " 0 0 1 64 0 0 0 48" ]] || fail "hand.png's size"

# An XBin picture of 4 x 1 cells with colours of its own (all white) that names the 8 x 8
# font: exported in it, and its colours' loss said when it is converted to ANSI text.
{
  printf 'XBIN\032\004\000\001\000\020\001'
  printf '%.0s\077' {1..48}
  printf 'a\007b\007c\007d\007\032'
  printf 'SAUCE00%-35s%-20s%-20s%-8s' "Eight" "printf" "shell" "20270104"
  printf '\000\000\000\000\006\000\000\000\000\000\000\000\000\000\000\001IBM VGA50'
  printf '%.0s\000' {1..13}
} > eight.xb
run --export-png eight.xb eight.png 2> err.txt || fail "--export-png of eight.xb: $(cat err.txt)"
# 4 x 1 cells of 8 x 8: 32 x 8 pixels.
[[ "$(head -c 24 eight.png | tail -c 8 | od -An -tu1 | tr -s ' ')" == " 0 0 0 32 0 0 0 8" ]] || fail "eight.png's size"
run --convert eight.xb eight.ans 2> err.txt || fail "--convert eight.xb: $(cat err.txt)"
grep -q "colours are not in it" err.txt || fail "the lost colours were not said: $(cat err.txt)"
grep -q "IBM VGA50" eight.ans || fail "the font's name did not travel"
run --convert eight.xb again.xb 2> err.txt || fail "--convert eight.xb to .xb: $(cat err.txt)"
[[ ! -s err.txt ]] || fail "an XBin file keeps the colours, yet: $(cat err.txt)"

# Every mode of the table in --help, answered with no display.
help=$(run --help) || fail "--help"
for mode in "quorvel [FILE...]" "quorvel --export-png" "quorvel --convert" "quorvel --serve PORT"; do
  grep -qF -- "  $mode" <<< "$help" || fail "--help lacks $mode"
done

set +e
run --convert hand.ans > /dev/null 2>&1; [[ $? -eq 2 ]] || fail "one file: not exit code 2"
run --export-png --width x hand.ans x.png > /dev/null 2>&1; [[ $? -eq 2 ]] || fail "a bad width: not exit code 2"
timeout 20 env -u DISPLAY "$quorvel" --serve 0 --web-bind 127.0.0.1 > /dev/null 2> err.txt
[[ $? -eq 2 ]] || fail "--web-bind without --web: not exit code 2"
grep -q "option '--web-bind' needs --web" err.txt || fail "--web-bind without --web: $(cat err.txt)"
# The web page's port taken: said, before anybody joins.
timeout 20 env -u DISPLAY "$quorvel" --serve 0 --web 1 --web-bind 192.0.2.1 > /dev/null 2> err.txt
[[ $? -eq 1 ]] || fail "a web page that cannot be served: not exit code 1"
grep -q "unable to serve the web page on 192.0.2.1 port 1" err.txt || fail "a web page that cannot be served: $(cat err.txt)"
run --convert missing.ans x.xb 2> err.txt; [[ $? -eq 1 ]] || fail "a missing file: not exit code 1"
grep -q "missing.ans was not found" err.txt || fail "a missing file: $(cat err.txt)"
# A FIFO would block the read for ever: refused at once (timeout only bounds a failure).
mkfifo pipe.ans
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" --convert pipe.ans x.xb 2> err.txt
[[ $? -eq 1 ]] || fail "a FIFO to convert: not exit code 1"
grep -q "not a regular file" err.txt || fail "a FIFO to convert: $(cat err.txt)"
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" --serve 0 pipe.ans > /dev/null 2> err.txt
[[ $? -eq 1 ]] || fail "a FIFO to serve: not exit code 1"
grep -q "not a regular file" err.txt || fail "a FIFO to serve: $(cat err.txt)"

# The file's own cause reaches the message: a write past the size limit the shell sets
# fails as a full disk does (the signal it would send is ignored, so the write reports
# EFBIG), for --convert as for --export-png, and the old output stays whole.
# Varied cells, so that even the image of them is far past the limit.
LC_ALL=C awk 'BEGIN { for (i = 0; i < 16000; i++) printf "%c%c", 33 + (i * 37) % 90, 1 + (i * 11) % 126 }' > big.bin
run --convert --width 80 big.bin big.xb 2> err.txt || fail "--convert to big.xb: $(cat err.txt)"
printf 'old' > out.bin
for out in out.bin out.png; do
  (trap '' XFSZ; ulimit -f 8; run --convert big.xb "$out") 2> err.txt
  [[ $? -eq 1 ]] || fail "a full disk for $out: not exit code 1"
  grep -q "Disk full while accessing $out" err.txt || fail "a full disk for $out: $(cat err.txt)"
done
[[ "$(cat out.bin)" == old ]] || fail "a full disk lost the old out.bin"
# Folders, files plainly not pictures and ANSI drawn past the size limit are refused.
mkdir folder.xb
run --convert folder.xb x.bin 2> err.txt; [[ $? -eq 1 ]] || fail "a folder to convert: not exit code 1"
grep -q "folder.xb is a folder" err.txt || fail "a folder to convert: $(cat err.txt)"
run --convert hand.ans folder.xb 2> err.txt; [[ $? -eq 1 ]] || fail "a folder as output: not exit code 1"
grep -q "folder.xb is a folder" err.txt || fail "a folder as output: $(cat err.txt)"
run --convert hand.png x.xb 2> err.txt; [[ $? -eq 1 ]] || fail "an image to convert: not exit code 1"
grep -q "hand.png looks like a PNG image" err.txt || fail "an image to convert: $(cat err.txt)"
printf '\033[99999999BZ' > deep.ans
run --convert deep.ans x.xb 2> err.txt; [[ $? -eq 1 ]] || fail "ANSI past the limit: not exit code 1"
grep -q "deep.ans (12 bytes) would make a picture of 80 x" err.txt || fail "ANSI past the limit: $(cat err.txt)"
[[ ! -e x.xb ]] || fail "a refused input still wrote x.xb"
# --help lists the formats.
run --help | grep -q "^  XBin Files *\.xb *read and written" || fail "--help lacks the formats"
# --serve need not come first.
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$quorvel" pipe.ans --serve 0 > /dev/null 2> err.txt
[[ $? -eq 1 ]] || fail "a FIFO to serve, --serve last: not exit code 1"
grep -q "not a regular file" err.txt || fail "a FIFO to serve, --serve last: $(cat err.txt)"
run --serve 0 --convert a b > /dev/null 2>&1; [[ $? -eq 2 ]] || fail "two modes: not exit code 2"
set -e

if [[ $failures -ne 0 ]]; then
  echo "$failures failed"
  exit 1
fi
echo "batch mode: every check passed"
