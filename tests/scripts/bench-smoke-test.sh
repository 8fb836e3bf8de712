#!/usr/bin/env bash
# A benchmark program run once through (--smoke) by the test suite fails when a benchmark stops
# with an error or the program shows a message, and passes otherwise, a ratio above its limit
# included (one iteration says nothing of a ratio). The program given plants each fault on request.
set -uo pipefail
program=$1
faults=0

# fault planted | exit code | a line the output must hold
cases=(
  '|0|once through: planted work / nothing'
  'ratio|0|not judged'
  'error|1|a benchmark stopped with an error'
  'message|1|the run showed 1 messages'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r fault code line <<<"$entry"
  output=$("$program" --smoke $fault 2>&1)
  status=$?
  if [ "$status" -ne "$code" ]; then
    echo "planted '${fault:-nothing}': exit $status, expected $code" >&2
    faults=$((faults + 1))
  fi
  if ! grep -qF "$line" <<<"$output"; then
    echo "planted '${fault:-nothing}': no line \"$line\" in:" >&2
    echo "$output" >&2
    faults=$((faults + 1))
  fi
done
exit $((faults > 0))
