// One game on the table, from its start to its end: the table window (with its card actions,
// markers, keys and tool bars), the windows the game opens over it, and what the window layer
// keeps of the game between events. OpenRunningGame makes it as a game starts; destroying it
// closes what the game opened and forgets its state at once, as BeginNewGame resets the model,
// so the next game starts on a new one. It is the one place table windows are made.
#pragma once

#include "state/TableState.h"
#include "table/InfoPanel.h"
#include "table/MainForm.h"
#include "table/SelectionMgmt.h"
#include "table/TableSetup.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CardActions;
class DiscardForm;
class HandForm;
class ShowCardsForm;

// What the program's start wires into each table it opens: the windows outside the table's
// layer that the table asks for (MainForm::OtherWindows says when). Unset, nothing happens.
struct TableHooks {
    std::function<void()> showGameList;
    std::function<void()> unloadConnection;
    std::function<void()> showSaveForm;
    std::function<void()> showSeatIds;
    std::function<void(const std::string& text)> showChat;
};

class RunningGame {
  public:
    // Opens the game's table window, loaded but not shown; it is the model's view and the game
    // on the table until it goes.
    explicit RunningGame(TableHooks hooks = {});
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    MainForm& Table() { return table_; }
    CardActions& Actions() { return *table_.cardActions; }

    // The windows the game opens over the table, each made when first asked for (the table's own
    // windows, its tool bars and the marker picker are the table window's).
    std::unique_ptr<HandForm> hand;
    std::unique_ptr<DiscardForm> discardPile;
    std::unique_ptr<ShowCardsForm> viewer;
    // The hand window's place and height when it last closed; its width is the model's
    // HandWindowWidth, which a new deal forgets.
    int handLeft = 0;
    int handTop = 0;
    int handHeight = 0;

    // The information panel's settings, read as the table's look is set up, and the card its
    // zoom shows with the file it shows of it: flipped or taken into a hand, the same card shows
    // another picture.
    InfoPanelSettingsRecord infoPanel;
    std::int16_t zoomedCard = 0;
    std::string zoomedPicture;
    // The seat (as text) whose kinds the marker picker lists.
    std::string markerListOwner;
    // The cards that follow the card being dragged.
    DragFollowers followers;
    // Whether card controls smooth their pictures: read once per game, new or loaded.
    bool smoothCards = false;
    // The seats' next free slot in their areas, so that cards dealt after the opening deal line
    // up behind it.
    std::array<int, kMaxSeats + 1> dealtSlots{};
    // The cards that start on the table without a set-up place, each with its place k in the row
    // beside its deck.
    std::vector<std::pair<std::int16_t, int>> besideDeck;
    // The pile positions of a loaded game, for RestoreTablePositions after the seat login.
    PilePositions loadedPiles{};
    // The last effect routine was cancelled, or had nothing to show.
    bool effectCancelled = false;
    // In direct play, the marker kind a roll of the other side announced, whose marker follows as
    // a command of its own: 0 when none is awaited.
    std::int16_t awaitedRollMarker = 0;

  private:
    // Last, so that it goes first: the windows it closes as it goes are the game's.
    MainForm table_;
};

// The one maker and owner of the program's games, for a game from the list and a game of direct
// play alike: the game it opened before goes, with its windows, and a new one opens on a fresh
// table window, loaded but not shown. It stays the game on the table until the next opens or
// EndRunningGame.
RunningGame& OpenRunningGame(TableHooks hooks);
// The game OpenRunningGame opened goes, with its windows; nothing when none is open.
void EndRunningGame();
// The first step of every road to a new game (a deal, a saved game, a game sent or received):
// the game before goes and the model starts anew, keeping only what the program keeps between
// games (TableModel::ResetForNewGame).
void BeginNewGame();

// The game on the table; nullptr between games. Only what reaches the table from outside the
// game's own windows asks for it: the other side's commands, the procedures that the model's view
// and both sides' action bodies run, a load.
RunningGame* CurrentGame();
// Its table window; nullptr between games, when those procedures change the records alone.
MainForm* CurrentTable();
