// "Save": the check of what is missing or too large for the table, shown before the save, and the
// one write of the game file that holds the header, the deck and the property lists shown, with
// the one message of a failed write.
#include "editor/MainForm.h"

#include "editor/MainFormHelpers.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Seams.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_set>
#include <utility>

namespace wizard {

using platform::TextBox;

std::string MainForm::UsableGameFile() {
    const std::string name = NameTXT->Text();
    if (name.empty()) return "";
    if (std::string refusal = NameRefusal(); !refusal.empty()) {
        ShowMsg(refusal);
        return "";
    }
    // What the window holds belongs to the game it shows: none of it goes into another game that
    // the name box names before that game is read.
    if (TakeGameName() != NameTaken::kept) return "";
    const std::string file = GameFile();
    if (ShowsFile(file)) return headerFile_;
    // A file the window is about to make before the game was saved: it is the new game's, and
    // goes if the game is dropped unsaved.
    if (!FileExists(file) &&
        std::find(unsavedFiles_.begin(), unsavedFiles_.end(), file) == unsavedFiles_.end())
        unsavedFiles_.push_back(file);
    // The game shown under a new name: the keys the window writes go into a whole copy of it, so
    // that the new file holds its decks and everything else the window does not show.
    if (!headerFile_.empty() && !FileExists(file) && FileExists(headerFile_)) {
        const std::optional<std::string> game = platform::ReadFileBytes(headerFile_);
        if (!game || !platform::WriteFileAtomic(file, *game)) {
            ReportWriteFailure();
            return "";
        }
        writer_.Copied(headerFile_, file);
    }
    headerFile_ = file;
    return file;
}

std::string MainForm::NameRefusal() const {
    // Typed in characters the code page lacks, the name would read "?" for each: a file other
    // names share.
    if (!NameTXT->TextFitsCodePage()) return UnstorableNameMessage("The game's name");
    return GameNameRefusal(NameTXT->Text());
}

void MainForm::ReportWriteFailure() {
    ShowMsg("The game file " + NameTXT->Text() + ".game could not be written");
}

bool MainForm::WriteGameHeader() {
    const std::string file = UsableGameFile();
    if (file.empty()) return false;
    const KeyWriter before = writer_;
    // One replace of the file for the whole save: a failure leaves the old file whole.
    platform::IniWriteScope scope;
    bool written = writer_.Write(file, HeaderKeys());
    std::vector<KeyValue> deck;
    if (CurrentStep == 4) {
        deck = DeckKeysToWrite(file);
        written = writer_.Write(file, deck) && written;
    }
    std::optional<std::vector<KeyValue>> lists;
    // Lists that would not read back as typed are refused with their own message; the rest of
    // the game is saved all the same.
    if (CurrentStep == 6) lists = PropListsToWrite();
    if (lists) written = writer_.Write(file, *lists) && written;
    written = writer_.Write(file, {KeyValue{"GAME", "desktop", DeskTopImage->Caption()}}) && written;
    if (!CommitWrites(scope, written, before)) return false;
    if (!deck.empty()) Deck.MarkSaved(cards_);
    if (lists && !lists->empty()) propListsShown_ = *lists;
    headerShown_ = ShownHeader();
    std::erase(unsavedFiles_, file);
    return true;
}

bool MainForm::ShowsUnsavedFile() const {
    return !headerFile_.empty() && FileExists(headerFile_) &&
           std::find(unsavedFiles_.begin(), unsavedFiles_.end(), headerFile_) != unsavedFiles_.end();
}

void MainForm::DropUnsavedFiles(const std::string& kept) {
    std::erase_if(unsavedFiles_, [&](const std::string& file) {
        if (file == kept) return false;
        if (FileExists(file) && !platform::RemoveFile(file))
            ShowMsg("The file " + PathFileName(file) + " of the game dropped could not be removed");
        return true;
    });
    if (!headerFile_.empty() && !FileExists(headerFile_)) {
        // The window showed the file just removed: it is a new game again, of no file.
        headerFile_.clear();
        writer_.Forget();
    }
}

bool MainForm::CommitWrites(platform::IniWriteScope& scope, bool written, const KeyWriter& before) {
    // The platform names a file it could not write by the path it was given; the author knows the
    // game by its name, and hears of the failure once.
    std::vector<std::string> held;
    platform::MessageHandler shown =
        platform::SetMessageHandler([&held](const std::string& text) { held.push_back(text); });
    written = scope.Commit() && written;
    platform::SetMessageHandler(std::move(shown));
    if (!written) {
        // What is on disk is what was there before: what this save meant to write is forgotten.
        writer_ = before;
        ReportWriteFailure();
        return false;
    }
    for (const std::string& text : held)
        ShowMsg(text);
    return true;
}

bool MainForm::Showing(const std::string& section) const {
    return CurrentStep == 4 && Deck.Loaded() && section == DeckSection();
}

void MainForm::AddMissingPictures(const std::function<void(const std::string&)>& add, const std::string& file,
                                  const std::vector<CheckedDeck>& decks) const {
    const std::string folder = DirName->Text();
    if (folder.empty() || !ImageFolderRefusal(folder).empty()) return;
    // The pictures each deck names, the deck shown as its lists hold them.
    std::vector<std::pair<std::string, const CheckedDeck*>> pictures;
    for (const CheckedDeck& deck : decks) {
        const auto named = [&](const std::string& picture) {
            if (!picture.empty()) pictures.emplace_back(picture, &deck);
        };
        if (Showing(deck.section)) {
            named(backImg->List(0));
            named(discardImg->List(0));
            for (const DeckEntry& entry : cards_)
                named(EntryImage(entry.text));
        } else {
            for (const std::string& picture : DeckPictures(file, deck.section))
                named(picture);
        }
    }
    if (pictures.empty()) return;
    const std::string path = platform::ProgramFolder() + "\\" + folder;
    const std::optional<std::string> real = platform::ResolvePath(path);
    std::error_code error;
    if (!real || !std::filesystem::is_directory(*real, error)) {
        add("- Directory " + folder + " not found");
        return;
    }
    // Each missing picture once, with the first deck that names it, worded as the table says it.
    std::unordered_set<std::string> looked;
    for (const auto& [picture, deck] : pictures)
        if (looked.insert(platform::AnsiLower(picture)).second && !FileExists(path + "\\" + picture))
            add("- File: " + picture + " not found on directory " + folder + " (" + deck->name + ")");
}

int MainForm::SavedCount(const std::string& file, const std::string& key) const {
    for (const KeyValue& kv : HeaderKeys())
        if (kv.section == "GAME" && kv.key == key)
            return std::max(0, BoxNumber(writer_.Unchanged(file, kv) ? GetIni("GAME", key, file) : kv.value));
    return 0;
}

std::string MainForm::CheckReport() const {
    std::string report;
    const auto add = [&](const std::string& line) { report += "\r\n" + line; };
    if (NameTXT->Text().empty()) add("- Missing game name");
    if (DirName->Text().empty()) add("- Missing directory name");
    const int players = std::clamp(BoxNumber(PlNum->Text()), 0, 6);
    if (players == 0) add("- No players specified");
    for (int p = 1; p <= players; ++p)
        if (PLname[p - 1]->Text().empty()) add("- No Name specified for player #" + std::to_string(p));
    if (CurrentStep == 4) {
        const std::string owner =
            IsCommonDeck ? " common deck #" + std::to_string(CurrentIndex)
                         : " deck #" + std::to_string(CurrentDeck) + " player: " + PlayerName(CurrentIndex);
        if (backImg->List(0).empty()) add("- No back image specified for " + owner);
        if (discardImg->List(0).empty()) add("- No discard image specified for " + owner);
    }
    // What the table engine would refuse or cut is said too; the file is saved all the same.
    for (const KeyValue& kv : HeaderKeys())
        if (kv.value.size() > kMaxValueLength)
            add("- The value of " + kv.key + " in [" + kv.section + "] is longer than " +
                std::to_string(kMaxValueLength) + " characters and will be read cut");
    const std::string file = SourceFile();
    const platform::IniReadScope reading;
    // The decks the file holds after the save: a count the window showed clamped keeps the file's.
    std::vector<CheckedDeck> sections;
    const int common = SavedCount(file, "common_decks");
    int decks = common;
    for (int n = 1; n <= common; ++n)
        sections.push_back({"COMMON " + std::to_string(n), "common deck #" + std::to_string(n)});
    const int seats = SavedCount(file, "players");
    for (int p = 1; p <= seats; ++p) {
        const int own = std::max(0, static_cast<int>(LeadingInt16(GetIni(PlayerSection(p), "decks", file))));
        decks += own;
        for (int k = 1; k <= own && decks <= kMaxDecks; ++k)
            sections.push_back({"DECK " + std::to_string(k) + " PLAYER " + std::to_string(p),
                                "deck #" + std::to_string(k) + " of player #" + std::to_string(p)});
    }
    // The cards of every deck, the one shown as its list holds it.
    long long cards = 0;
    for (const CheckedDeck& deck : sections)
        cards += Showing(deck.section) ? TotalCards(cards_) : DeckCards(file, deck.section);
    if (decks > kMaxDecks)
        add("- The game has " + std::to_string(decks) + " decks; Karvel plays at most " +
            std::to_string(kMaxDecks));
    else if (cards > kMaxCards)
        add("- The game has " + std::to_string(cards) + " cards; Karvel plays at most " +
            std::to_string(kMaxCards));
    AddMissingPictures(add, file, sections);
    if (report.empty()) return "";
    return "** Missing or incorrect information **\r\n" + report;
}

void MainForm::CheckAndSave() {
    const std::string name = NameTXT->Text();
    if (!name.empty()) {
        if (std::string refusal = NameRefusal(); !refusal.empty()) {
            ShowMsg(refusal);
            return;
        }
        // Leaving the name box for "Save" reads the game it names, as leaving it otherwise does.
        if (TakeGameName() == NameTaken::stayed) return;
        if (std::string refusal = ImageFolderRefusal(DirName->Text()); !refusal.empty()) {
            ShowMsg(refusal);
            return;
        }
    }
    LastCheckReport = CheckReport();
    if (!LastCheckReport.empty()) {
        platform::Form check;
        check.SetCaption("Check Phase");
        check.Resize(6000, 3600);
        check.SetOwner(&form_);
        TextBox text(check.Handle(), true);
        text.Move(120, 120, 5600, 2500);
        text.SetText(LastCheckReport);
        text.SetLocked(true);
        // Any key closes the window, and so does its button, for the mouse where no window
        // manager gives the window a close box.
        platform::CommandButton ok(check.Handle());
        ok.Move(2400, 2700, 1200, 360);
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.OnClick = [&check] { check.Hide(); };
        check.OnKeyDown = [&check](int, int) { check.Hide(); };
        check.SetKeyPreview(true);
        check.ShowModal();
    }
    if (name.empty()) return;
    WriteGameHeader();
}

} // namespace wizard
