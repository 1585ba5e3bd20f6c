#!/usr/bin/env bash
# Runs scripts/install-deps with stand-ins for dpkg-query, apt-get, sudo and id on the
# PATH: every package reported missing, every call recorded. Once as root (apt-get runs
# directly) and once as a user (through sudo). Nothing is installed.
set -euo pipefail
script="$1/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin="$work/bin"
mkdir -p "$bin"

cat > "$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-query: no packages found matching ${*: -1}" >&2
exit 1
STUB
cat > "$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >> "$STUB_LOG"
STUB
cat > "$bin/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $1" >> "$STUB_LOG"
exec "$@"
STUB
cat > "$bin/id" <<'STUB'
#!/usr/bin/env bash
[[ "$1" == "-u" ]] && echo "$STUB_UID"
STUB
chmod +x "$bin"/*

expected_packages=$(sed -n '/^packages=(/,/^)/p' "$script" | sed '1d;$d' | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
failures=0
fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }

for who in root user; do
  log="$work/$who.log"
  : > "$log"
  uid=0; [[ $who == user ]] && uid=1000
  set +e
  PATH="$bin:$PATH" STUB_LOG="$log" STUB_UID=$uid bash "$script" > "$work/$who.out" 2>&1
  rc=$?
  set -e
  [[ $rc -eq 0 ]] || fail "$who" "exit code $rc: $(cat "$work/$who.out")"
  install_line=$(grep '^apt-get install' "$log" || true)
  [[ -n "$install_line" ]] || fail "$who" "apt-get install was never asked"
  grep -q '^apt-get update' "$log" || fail "$who" "apt-get update was never asked"
  asked=$(echo "$install_line" | sed 's/^apt-get install -y -qq --no-install-recommends //;s/ \[DEBIAN_FRONTEND=.*\]$//')
  [[ "$asked" == "$expected_packages" ]] || fail "$who" "asked for '$asked', expected '$expected_packages'"
  echo "$install_line" | grep -q 'DEBIAN_FRONTEND=noninteractive' || fail "$who" "apt-get not run non-interactively"
  sudo_calls=$(grep -c '^sudo' "$log" || true)
  if [[ $who == root ]]; then
    [[ $sudo_calls -eq 0 ]] || fail root "sudo used $sudo_calls times"
  else
    [[ $sudo_calls -eq 2 ]] || fail user "sudo used $sudo_calls times, expected 2 (update, install)"
  fi
done

# The fuzz targets' compiler is asked for only with --fuzz, after the others.
fuzz_packages=$(sed -n 's/^fuzz_packages=(\(.*\))$/\1/p' "$script")
log="$work/fuzz.log"; : > "$log"
PATH="$bin:$PATH" STUB_LOG="$log" STUB_UID=0 bash "$script" --fuzz > /dev/null 2>&1 || fail fuzz "exit code $?"
asked=$(grep '^apt-get install' "$log" | sed 's/^apt-get install -y -qq --no-install-recommends //;s/ \[DEBIAN_FRONTEND=.*\]$//')
[[ -n "$fuzz_packages" && "$asked" == "$expected_packages $fuzz_packages" ]] ||
  fail fuzz "asked for '$asked', expected '$expected_packages $fuzz_packages'"

# The browser of the web page's test is asked for only with --test.
test_packages=$(sed -n 's/^test_packages=(\(.*\))$/\1/p' "$script")
log="$work/test.log"; : > "$log"
PATH="$bin:$PATH" STUB_LOG="$log" STUB_UID=0 bash "$script" --test > /dev/null 2>&1 || fail test "exit code $?"
asked=$(grep '^apt-get install' "$log" | sed 's/^apt-get install -y -qq --no-install-recommends //;s/ \[DEBIAN_FRONTEND=.*\]$//')
[[ -n "$test_packages" && "$asked" == "$expected_packages $test_packages" ]] ||
  fail test "asked for '$asked', expected '$expected_packages $test_packages'"

# Everything installed: nothing is asked at all.
cat > "$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
printf 'install ok installed'
STUB
log="$work/none.log"; : > "$log"
PATH="$bin:$PATH" STUB_LOG="$log" STUB_UID=1000 bash "$script" > /dev/null 2>&1 || fail installed "exit code $?"
[[ ! -s "$log" ]] || fail installed "asked: $(cat "$log")"

if [[ $failures -ne 0 ]]; then exit 1; fi
echo "install-deps: root, user, fuzz, test and nothing-missing cases passed"
