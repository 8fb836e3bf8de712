#!/usr/bin/env bash
# Only the model writes a card's record, and the compiler holds to it: a file outside src/state that
# writes a card's record in any spelling, with the headers the rest of the engine includes, does not
# compile; one that reads it does (so that a failure is the write's, not the file's).
# Arguments: the C++ compiler and the source folder.
set -uo pipefail
cxx=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

compiles() {
  printf '#include "state/TableState.h"\n#include <utility>\n%s\n' "$1" >"$tmp/planted.cpp"
  "$cxx" -std=c++20 -fsyntax-only -I "$src" "$tmp/planted.cpp" 2>"$tmp/out"
}

writes=(
  'void Planted() { Cards[1].inHand = kTrue; }'
  'void Planted() { Cards[1] = CardRecord{}; }'
  'void Planted() { ++Cards[1].pilePosition; }'
  'void Planted() { for (auto& c : Cards) c.inHand = kTrue; }'
  'void Planted() { auto& flag = Cards[1].inHand; flag = kTrue; }'
  'void Planted() { std::swap(Cards[1], Cards[2]); }'
  'void Planted() { Cards.Fill(CardRecord{}); }'
  'void Planted() { CardTable* table = &Cards; (*table)[1].owner = 2; }'
  'void Planted() { CardRecord& c = Cards[1]; c.owner = 2; }'
)
failures=0
if ! compiles 'int Planted() { return Cards[1].owner + static_cast<int>(Cards[2].inHand); }'; then
  echo "FAILED: a read of a card's record does not compile:" >&2
  cat "$tmp/out" >&2
  failures=$((failures + 1))
fi
for write in "${writes[@]}"; do
  if compiles "$write"; then
    echo "FAILED: a write outside the model compiles: $write" >&2
    failures=$((failures + 1))
  fi
done
if ((failures > 0)); then exit 1; fi
echo "${#writes[@]} writes of a card's record outside the model refused by the compiler"
