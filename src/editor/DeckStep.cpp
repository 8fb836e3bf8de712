// The deck step: the images of the game's folder, the deck's card list, its back and discard
// images and the cards to deal, and reading and saving the deck's section of the game file.
#include "editor/MainForm.h"

#include "editor/CardDetailForm.h"
#include "editor/MainFormHelpers.h"

#include "common/Messages.h"
#include "platform/Ini.h"

namespace wizard {

using platform::ListBox;
using platform::TextBox;

// Lays out page 4 of the wizard: the folder's images on the left, the buttons that move them, the
// card list in the middle, and the back, discard and deal boxes on the right.
void MainForm::BuildStep4() {
    auto* f = Wiz[4]->Handle();
    Describe(f, "Images in the Game Directory", 240, 300, 3000);
    File1 = Make<ListBox>(f, 240, 600, 3000, 3600, true);
    SelectAll = Button(f, "Select All", 240, 4300, 960, 315);
    SelectNone = Button(f, "Select None", 1260, 4300, 960, 315);
    RefreshFiles = Button(f, "Refresh", 2280, 4300, 960, 315);
    AddCards = Button(f, "->", 3360, 1200, 600, 315);
    RemoveCard = Button(f, "<-", 3360, 1680, 600, 315);
    ClearCards = Button(f, "clear", 3360, 2160, 600, 315);
    commonList = Make<platform::VirtualListBox>(f, 4080, 600, 2880, 3600);
    // The virtual list asks for each row's text by index while it draws. An index outside cards_
    // gives an empty row, so a draw that runs before ResetItems or ItemsInserted has caught up
    // never reads past the vector.
    commonList->SetItemSource([this](int index) {
        return index >= 0 && index < static_cast<int>(cards_.size())
                   ? cards_[static_cast<std::size_t>(index)].text
                   : std::string();
    });
    commLabel = Caption(f, "Cards: 0", 4080, 4300, 2880);
    Describe(f, "Back", 7320, 300, 1800);
    AddBack = Button(f, "->", 7080, 600, 360, 315);
    backImg = Make<ListBox>(f, 7500, 600, 1700, 600);
    Describe(f, "Discard", 7320, 1380, 1800);
    AddDiscard = Button(f, "->", 7080, 1680, 360, 315);
    discardImg = Make<ListBox>(f, 7500, 1680, 1700, 600);
    Describe(f, "Cards to deal", 7080, 2520, 1800);
    DealCrds = Make<TextBox>(f, 7080, 2820, 900, 315);
    AdvancedProps = Button(f, "Advanced Properties", 7080, 3480, 2100);
}

// CurrentIndex is the deck's number for a common deck and the player's number otherwise. For
// example, a common deck with CurrentIndex 2 gives "COMMON 2", and player 3's deck 1 gives "DECK 1
// PLAYER 3".
std::string MainForm::DeckSection() const {
    if (IsCommonDeck) return "COMMON " + std::to_string(CurrentIndex);
    return "DECK " + std::to_string(CurrentDeck) + " PLAYER " + std::to_string(CurrentIndex);
}

// An out-of-range index is ignored. Only the changed row is redrawn.
void MainForm::SetCardEntry(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(cards_.size())) return;
    cards_[static_cast<std::size_t>(index)].text = text;
    commonList->ItemsChanged(index, 1);
}

// Gives 0 for a row that does not exist; the identifiers NewId hands out start at 1.
long MainForm::CardId(int index) const {
    return index >= 0 && index < static_cast<int>(cards_.size()) ? cards_[static_cast<std::size_t>(index)].id
                                                                 : 0;
}

// Bumps deckReads_ each time the shown deck is left, and closes the card detail window, which
// shows a card of the deck being left.
void MainForm::LeaveShownDeck() {
    ++deckReads_;
    if (cardDetail_) cardDetail_->Close();
}

void MainForm::LoadDeckData(const std::string& section) {
    LeaveShownDeck();
    const std::string file = SourceFile();
    Deck.Load(file, section);
    // Each picture list gets exactly one row, even an empty one, so that DeckKeysToWrite can
    // always read List(0).
    backImg->Clear();
    backImg->AddItem(Deck.Back());
    discardImg->Clear();
    discardImg->AddItem(Deck.Discard());
    // The entries move out of Deck into cards_. From here on the list rows, the card count and
    // every save read cards_.
    cards_ = Deck.TakeEntries();
    const std::vector<DeckEntry>& entries = cards_;
    commonList->ResetItems(static_cast<int>(entries.size()));
    ShowCardCount(entries);
    DealCrds->SetText(Deck.Deal());
    // A deck the file does not have yet is written whole once it holds something.
    if (Deck.Existed()) writer_.Remember(file, Deck.LoadedKeys(file, entries));
}

// The keys of the deck as the window holds it now: the card list, the first row of the back and
// discard lists, and the deal box.
std::vector<KeyValue> MainForm::DeckKeysToWrite(const std::string& file) const {
    return Deck.Keys(file, cards_, backImg->List(0), discardImg->List(0), DealCrds->Text());
}

// True when Write would touch any of these keys, judged against what LoadDeckData remembered or
// what the file holds.
bool MainForm::DeckEdited() const {
    const std::string file = SourceFile();
    return writer_.Changes(file, DeckKeysToWrite(file));
}

void MainForm::DropUnsavedDeck() {
    // Acts only while the deck step is shown and its lists differ from what saving would leave
    // alone.
    if (CurrentStep != 4 || !DeckEdited()) return;
    ShowMsg("The changes to " + Wiz[4]->Caption() +
            " were not saved and are dropped (\"Save\", or \"Forward >>\" and \"<< Back\" between the decks, "
            "keeps them)");
    // Saying it once: the lists are the file's deck again.
    LoadDeckData(Deck.Section());
}

// Returns true when there is nothing to do (no usable game file, no keys). Returns false only when
// CommitWrites reports a failure, and then the deck is not marked saved.
bool MainForm::SaveDeckData() {
    const std::string file = UsableGameFile();
    if (file.empty()) return true;
    const std::vector<KeyValue> keys = DeckKeysToWrite(file);
    // A deck that has nothing to write is not in the file after the save either.
    if (keys.empty()) return true;
    // A copy of the writer as it was before this write is handed to CommitWrites together with the
    // write's result.
    const KeyWriter before = writer_;
    platform::IniWriteScope scope;
    if (!CommitWrites(scope, writer_.Write(file, keys), before)) return false;
    Deck.MarkSaved(cards_);
    return true;
}

// total counts copies, so an entry "(x3) a.png" already counts 3 toward kMaxCards.
void MainForm::AddSelectedCards() {
    const std::size_t listed = cards_.size();
    int total = TotalCards(cards_);
    for (int i = 0; i < File1->ListCount(); ++i) {
        if (!File1->Selected(i)) continue;
        const std::string name = File1->List(i);
        // Card line fields are cut at commas, so a name holding one is skipped with a message, and
        // the other selected names still go in.
        if (name.find(',') != std::string::npos) {
            ShowMsg("The image " + name + " has a \",\" in its name, which would break its card line");
            continue;
        }
        // For example, at a total of 499 with two images selected, the first is added (500), and
        // the second stops the loop with the message.
        if (total + 1 > kMaxCards) {
            ShowMsg("A deck holds at most " + std::to_string(kMaxCards) + " cards");
            break;
        }
        ++total;
        cards_.push_back(DeckEntry{Deck.NewId(), name});
    }
    // Tells the list about the rows appended after the old end; the count is 0 when nothing was
    // added.
    commonList->ItemsInserted(static_cast<int>(listed), static_cast<int>(cards_.size() - listed));
    UpdateCardCount();
}

void MainForm::UpdateCardCount() {
    ShowCardCount(cards_);
}

// For example, the entries "(x3) a.png" and "b.png" show "Cards: 2 (tot: 4)".
void MainForm::ShowCardCount(const std::vector<DeckEntry>& entries) {
    commLabel->SetCaption("Cards: " + std::to_string(entries.size()) +
                          " (tot: " + std::to_string(TotalCards(entries)) + ")");
}

} // namespace wizard
