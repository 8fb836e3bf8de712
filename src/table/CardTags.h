// Which card a hand window element shows is written on the element itself: its tag holds the
// card's number. The window numbers its elements on its own, and a held card's control index is a
// slot in its hand until the window shows it, so the element's own tag is the answer there. Which
// card a table control shows is the model's answer (CardOnTableControl), never a tag. These are
// the one reading of such a tag, and of a card number kept as text.
#pragma once

#include <cstdint>
#include <string>

namespace controls {
class TranspImg;
}

// The card a control's tag names; 0 when it names none.
std::int16_t CardOfTag(const std::string& tag);
// The card a control shows; 0 when it shows none or there is no control.
std::int16_t CardShownBy(const controls::TranspImg* image);
