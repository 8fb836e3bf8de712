// Several table cards selected at once, to be dragged, discarded or flipped together: Ctrl+click,
// the rectangle drawn on the bare table, select all and clear. A card's selection field and its
// control's halo always agree, and a selection never outlives the card's control.
#pragma once

#include "platform/Twips.h"
#include "table/Outbox.h"

#include <cstdint>
#include <vector>

class MainForm;
namespace controls {
class TranspImg;
}

// The cards that follow a dragged card, decided when its drag starts, as the dragged card's own
// refusal is. A follower whose control was unloaded since stays behind: its image is forgotten.
struct DragFollowers {
    struct Follow {
        int card;
        std::int16_t control;
        controls::TranspImg* image;
    };
    std::int16_t of = 0;
    std::vector<Follow> cards;
    // The card controls as they were when the images were last checked.
    const MainForm* table = nullptr;
    std::uint64_t generation = 0;
    // The controls moved by the last step, reused so that a step allocates nothing.
    std::vector<std::int16_t> moved;
};

void ToggleCardSelection(std::int16_t element);
// The rectangle, in twips of the table surface, from the press point to the right and down.
void StartRubberBand(float x, float y);
void UpdateRubberBand(float x, float y);
void SelectCardsInRubberBand(float x, float y);
void SelectAllCards();
void ClearSelection();
int CountSelectedCards();
// The other selected cards follow the dragged card by dx, dy twips; at the drop each sends its
// own move, standing among the others as `stacking` says; each was moved by (movedX, movedY) twips.
void DragSelectedCards(int dx, int dy, std::int16_t card);
// The rectangle of the table that the cards following the dragged card cover; empty when none
// follows.
platform::TwipRect FollowersExtent(std::int16_t card);
void SendSelectedCardMoves(std::int16_t card, Stacking stacking, int movedX = 0, int movedY = 0);
// The drag of a card ended (or a new one starts): which cards follow is decided afresh.
void EndGroupDrag();
