// Changes that make the record of a game in play contradict itself where its cards lie, each with
// the contradiction the reader names for it; shared by the tests that refuse such a record from
// the codec, from a file and as a game received in direct play.
#pragma once

#include "state/SaveRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace recordedits {

struct RecordEdit {
    std::string what;
    // Changes the record (of a game whose deck 0 has a discard pile and at least two cards left to
    // draw) and gives the contradiction the reader names for it.
    std::function<std::string(SaveRecord&)> apply;
};

std::vector<RecordEdit> ContradictingEdits();

// The bytes of a record changed by an edit; the contradiction the reader names for it.
struct EditedBytes {
    std::string bytes;
    std::string contradiction;
};
EditedBytes Edited(const std::string& bytes, const RecordEdit& edit);

} // namespace recordedits
