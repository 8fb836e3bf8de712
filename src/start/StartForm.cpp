/*
 * The game list window, from which a definition is started or a saved game is continued.
 * NewGameBtn_Click lists the definitions beside the program in the chosen category, and
 * LoadGameBtn_Click lists the saves the seams supply, kept in saves_ row for row. GameListKind
 * records which list is shown, and so whether SelectGame starts a definition or loads a save. Both
 * roads set up a table through NewTable and end in ShowTable, which hides the list. closing_ stops
 * the table's close hook from showing the list again while the list itself is closing.
 */
#include "start/StartForm.h"

#include "common/FaultMessages.h"
#include "common/Helpers.h"
#include "common/Messages.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Seams.h"
#include "services/DiceRoller.h"
#include "start/CategoryMgmt.h"
#include "start/LoginForm.h"
#include "start/StartPictures.h"
#include "start/TableDialogs.h"
#include "state/GameMgmt.h"
#include "state/Helpers.h"
#include "state/OptionMgmt.h"
#include "state/SaveRecord.h"
#include "state/TableState.h"
#include "table/MainForm.h"
#include "table/RunningGame.h"
#include "table/TableSetup.h"
#include "table/ToolBarForm.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Empty until SetSavedGameSeams. Each member is tested before it is called, so without seams the
// list shows no saves and nothing loads.
SavedGameSeams g_saves;

const std::string kGameExtension = ".game";

// For example, "chess" gives the program folder, a backslash and "chess.game".
std::string DefinitionOf(const std::string& entry) {
    return platform::ProgramFolder() + "\\" + entry + kGameExtension;
}

// Definitions write a line break as the two characters "\n".
std::string WithLineBreaks(std::string text) {
    // The search goes on two characters past each replacement. "\r\n" is as long as the "\n" it
    // replaces, so "a\nb" becomes "a", CR LF, "b" and the search goes on from "b".
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, "\r\n");
    return text;
}

void EnsureSaveFolder() {
    const auto folder = platform::ResolvePath(SaveFolder());
    if (!folder) return;
    std::error_code failed;
    // The error_code overload reports a failure instead of throwing, and the failure is ignored
    // here.
    std::filesystem::create_directories(*folder, failed);
}

// A new game's options and seats are the chosen definition's only while it is being started.
void DiscardGameOptions() {
    GameOptionTable.num_options = 0;
    GameOptionTable.optionNames.Fill("");
    GameOptionTable.selectedOption.Fill(0);
}

} // namespace

GameListSave MakeGameListSave(const std::string& fileName, const std::string& definition, bool damaged) {
    GameListSave entry;
    entry.fileName = fileName;
    // Drops ".save": "game1.save" gives "game1". A name of five characters or fewer is kept whole.
    const std::string name = fileName.size() > 5 ? fileName.substr(0, fileName.size() - 5) : fileName;
    const std::string date = platform::FileDateText(SaveFolder() + "\\" + fileName);
    entry.damaged = damaged;
    // Listed, so that the player learns why it does not load: its load says so.
    if (!IsStorableName(fileName)) {
        entry.damaged = true;
        entry.listText = name + " (** Name Karvel cannot store **) - " + date;
        return entry;
    }
    if (damaged) {
        entry.listText = name + " (** Damaged saved game **) - " + date;
        return entry;
    }
    // Reaching here, a save that is not damaged but names no definition is taken as one of the
    // older format.
    entry.oldFormat = definition.empty();
    if (entry.oldFormat) {
        entry.listText = name + " (** Old savegame format **) - " + date;
        return entry;
    }
    // For example "save010124 (Chess) - " and the file's date.
    entry.listText = name + " (" + GetIni("GAME", "name", definition) + ") - " + date;
    entry.description = GetIni("GAME", "description", definition);
    return entry;
}

SavedGameSeams SetSavedGameSeams(SavedGameSeams seams) {
    // Installs the new seams and hands back the old ones, so a caller can put them back.
    return std::exchange(g_saves, std::move(seams));
}

StartForm::StartForm() : CategoryMenu(platform::LikeFirst<platform::Menu>()) {
    form.SetCaption("Start or Load a PBEM game");
    CategList.Move(120, 120, 2400, 315);
    CategLabel.SetCaption("<= Change Game Category");
    CategLabel.Move(2640, 165, 2160, 255);
    List1.Move(120, 540, 4680, 5640);
    DescTxt.Move(4920, 120, 4680, 2880);
    DescTxt.SetLocked(true);

    PBEMdisplayFrame.SetCaption("PBEM");
    PBEMdisplayFrame.Move(4920, 3120, 4680, 1680);
    startpictures::DressPictureButton(NewGameBtn, "NewGameBtn", startpictures::NewGameIcon(),
                                      "Start a new PBEM game", 180, 300);
    NewGameLabel.SetCaption("Display available Games");
    NewGameLabel.Move(960, 480, 3500, 255);
    startpictures::DressPictureButton(LoadGameBtn, "LoadGameBtn", startpictures::SavedGameIcon(),
                                      "Load a saved PBEM session", 180, 960);
    LoadGameLabel.SetCaption("Display Saved Games");
    LoadGameLabel.Move(960, 1140, 3500, 255);
    PBEMstartFrame.SetCaption("");
    PBEMstartFrame.Move(4920, 4920, 4680, 1020);
    startpictures::DressPictureButton(StartGameBtn, "StartGameBtn", startpictures::StartIcon(),
                                      "Confirm the game selection", 180, 240);
    startLabel.SetCaption("Start a new game");
    startLabel.Move(960, 420, 3500, 255);
    DESIGNstartFrame.SetCaption("Design Mode");
    DESIGNstartFrame.Move(4920, 3120, 4680, 1020);
    startpictures::DressPictureButton(DesignBtn, "DesignBtn", startpictures::DesignIcon(),
                                      "Start a design Session", 180, 300);
    DesignLabel.SetCaption("Start a new Design session");
    DesignLabel.Move(960, 480, 3500, 255);
    form.FitToContent(120);

    // Slot 0 is the generic category. Slots 1 to kMaxCategories are loaded after it, and the click
    // loop covers every slot, 0 included.
    CategoryMenu.Place(0, std::make_unique<platform::Menu>(CategoryMenuGroup, kGenericCategory));
    for (int i = 1; i <= kMaxCategories; ++i)
        CategoryMenu.Load(i);
    // The named categories come before the editing item.
    for (int i = 0; i <= kMaxCategories; ++i) {
        // i is captured by value, so each item sets its own category for the entry selected when
        // it is clicked.
        CategoryMenu(i)->OnClick = [this, i] { SetGameCategory(*this, i, SelectedEntry()); };
    }
    EditGameFileItem.OnClick = [this] {
        const std::string entry = SelectedEntry();
        if (entry.empty()) {
            ShowMsg("Please select a game");
            return;
        }
        if (!platform::OpenDocument(DefinitionOf(entry))) ShowMsg("Cannot open " + DefinitionOf(entry));
    };
    ShowOldFormatItem.SetVisible(false);
    HideOldFormatItem.OnClick = [this] { SetOldFormatShown(false); };
    ShowOldFormatItem.OnClick = [this] { SetOldFormatShown(true); };
    DeleteOldFormatItem.OnClick = [this] { DeleteOldFormatGames(); };

    form.OnLoad = [this] { Form_Load(); };
    // Escape closes the list, and so the program, as its close box does: without a window manager
    // the window has no close box.
    form.SetKeyPreview(true);
    form.OnKeyDown = [this](int keyCode, int) {
        if (keyCode == platform::keys::kEscape) form.Close();
    };
    // closing_ is set while the table unloads, so its showGameList hook does not show the list
    // that is closing.
    form.OnQueryUnload = [this](bool&, platform::UnloadMode) {
        closing_ = true;
        if (MainForm* table = CurrentTable()) table->Window().Unload();
        closing_ = false;
    };
    CategList.OnClick = [this] { ClickNewGame(*this); };
    CategList.OnChange = [this] { ClickNewGame(*this); };
    NewGameBtn.Click = [this] { NewGameBtn_Click(); };
    LoadGameBtn.Click = [this] { LoadGameBtn_Click(); };
    StartGameBtn.Click = [this] {
        DesignMode = kFalse;
        SelectGame();
    };
    DesignBtn.Click = [this] {
        // GameListKind is forced on, so SelectGame treats the selected row as a definition.
        DesignMode = kTrue;
        GameListKind = kTrue;
        SelectGame();
    };
    List1.OnClick = [this] { List1_Click(); };
    List1.OnDblClick = [this] {
        // The start button is enabled here because a double click may come without the click
        // handler having enabled it.
        StartGameBtn.Enabled(true);
        SelectGame();
    };
    List1.OnMouseUp = [this](const platform::MouseEvent& e) { List1_MouseUp(e); };
}

StartForm::~StartForm() {
    EndRunningGame();
}

void StartForm::Form_Load() {
    SeedRandom(GetTimeStamp());
    // The buttons stay disabled until a row is clicked, and List1_Click enables them.
    GameListKind = kFalse;
    showOldFormat_ = true;
    HideOldFormatItem.SetVisible(true);
    ShowOldFormatItem.SetVisible(false);
    Game.GamePhase = kPhaseGameList;
    EnsureSaveFolder();
    // A write the program was ended in the middle of leaves its temporary file behind.
    RemoveStaleSaveFolderWrites();
    RemoveStaleWritesBesideProgram();
    StartGameBtn.Enabled(false);
    DesignBtn.Enabled(false);
    FillCategoryCombo(*this);
    const bool design = DesignMode != kFalse;
    form.SetCaption(design ? "Start a new Design session" : "Start or Load a PBEM game");
    PBEMstartFrame.SetVisible(!design);
    PBEMdisplayFrame.SetVisible(!design);
    DESIGNstartFrame.SetVisible(design);
}

void StartForm::NewGameBtn_Click() {
    GameListKind = kTrue;
    List1.Clear();
    // Both lists are cleared together, so a row index never finds a save from an earlier listing.
    saves_.clear();
    DescTxt.SetText("");
    CategList.SetEnabled(true);
    const std::string category = CategList.Text();
    std::vector<std::string> entries;
    for (const std::string& file : platform::ListFiles(platform::ProgramFolder(), "*" + kGameExtension)) {
        const std::string entry = file.substr(0, file.size() - kGameExtension.size());
        if (GameInCategory(entry, category)) entries.push_back(entry);
    }
    List1.AddItems(entries);
    GameMode = kModeLocal;
    startLabel.SetCaption("Start the select game");
}

void StartForm::LoadGameBtn_Click() {
    List1.Clear();
    saves_.clear();
    DescTxt.SetText("");
    CategList.SetEnabled(false);
    if (g_saves.list) {
        for (GameListSave& entry : g_saves.list())
            if (!entry.oldFormat || showOldFormat_) saves_.push_back(std::move(entry));
    }
    std::vector<std::string> lines;
    for (const GameListSave& entry : saves_)
        lines.push_back(entry.listText);
    List1.AddItems(lines);
    GameMode = kModeLocal;
    GameListKind = kFalse;
    startLabel.SetCaption("Load the select game");
}

std::string StartForm::SelectedEntry() const {
    return List1.List(List1.ListIndex());
}

void StartForm::List1_Click() {
    StartGameBtn.Enabled(true);
    DesignBtn.Enabled(true);
    const int index = List1.ListIndex();
    // With no row selected the buttons are still enabled, but no description is shown.
    if (index < 0) return;
    std::string description;
    // A definition's description is read from its file on each click. A save's description was
    // read when the list was built.
    if (GameListKind != kFalse)
        description = GetIni("GAME", "description", DefinitionOf(SelectedEntry()));
    else if (static_cast<std::size_t>(index) < saves_.size())
        description = saves_[static_cast<std::size_t>(index)].description;
    DescTxt.SetText(WithLineBreaks(description));
}

void StartForm::List1_MouseUp(const platform::MouseEvent& e) {
    if (e.button != 2) return;
    // The menu offered depends on the list shown: categories for definitions, old-format choices
    // for saves.
    form.PopupMenu(GameListKind != kFalse ? CategoryMenuGroup : SavedGamesMenuGroup);
}

void StartForm::SetOldFormatShown(bool shown) {
    showOldFormat_ = shown;
    HideOldFormatItem.SetVisible(shown);
    ShowOldFormatItem.SetVisible(!shown);
    // Listing the saves again applies the new filter.
    LoadGameBtn_Click();
}

void StartForm::DeleteOldFormatGames() {
    if (!platform::AskYesNo(
            "Do you want to delete all the savegames created with a previous version of Karvel?"))
        return;
    if (g_saves.deleteOldFormat) g_saves.deleteOldFormat();
    LoadGameBtn_Click();
}

void StartForm::SelectGame() {
    const int index = List1.ListIndex();
    const std::string entry = SelectedEntry();
    if (entry.empty()) {
        ShowMsg("Please select one game");
        return;
    }
    // With saves listed, an index past saves_ does nothing.
    if (GameListKind != kFalse) {
        StartNewGame(entry);
    } else if (static_cast<std::size_t>(index) < saves_.size()) {
        LoadSavedGame(saves_[static_cast<std::size_t>(index)]);
    }
}

MainForm* StartForm::Table() const {
    return CurrentTable();
}

MainForm& StartForm::NewTable() {
    TableHooks hooks;
    // The hook shows the list when the table closes, except while the list is closing.
    hooks.showGameList = [this] {
        if (!closing_) form.Show();
    };
    WireTableDialogs(hooks);
    return OpenRunningGame(std::move(hooks)).Table();
}

void StartForm::ShowTable() {
    // The list is hidden first, then the table and its tool bar are shown, the phase becomes
    // playing, the title is updated and the table is activated.
    form.Hide();
    MainForm& table = *CurrentTable();
    table.Window().Show();
    ShowTableToolBar(table);
    Game.GamePhase = kPhasePlaying;
    UpdateTitle();
    table.Window().Activate();
}

void StartForm::StartNewGame(const std::string& entry) {
    // Its saves could not name it again: refused before the seat is asked for.
    if (!IsStorableName(entry)) {
        ShowMsg(UnstorableGameName(entry + kGameExtension));
        return;
    }
    BeginNewGame();
    CurrentGameFile = DefinitionOf(entry);
    // The file may have gone since the list was built, so the definitions are listed again.
    if (!FileExists(CurrentGameFile)) {
        ShowMsg("The game " + entry + " is no longer beside the program");
        NewGameBtn_Click();
        return;
    }
    InitGameOptions();
    {
        LoginForm login;
        login.form.ShowModal();
    }
    // An empty DialogResult after the login stops the start before any game is opened.
    if (DialogResult.empty()) return;
    OpenNewGame();
}

bool StartForm::OpenNewGame() {
    // The previous game goes before the definition replaces what its table showed.
    EndRunningGame();
    {
        // The definition's faults and the table's are one set-up's, told before the table shows.
        const FaultBatch faults;
        if (!LoadDefinitionForTable(CurrentGameFile)) {
            // A refused definition leaves no options of its own behind.
            DiscardGameOptions();
            return false;
        }
        ShowGameCopyright();
        if (Game.CurrentPlayer <= 0) return false;
        SetUpDealtTable(NewTable());
        // The dice are read only once the definition has loaded and the table is dealt.
        LoadDice();
    }
    ShowTable();
    return true;
}

bool StartForm::StartGameForSeat(const std::string& gameFile, std::int16_t seat) {
    // The list as it opens (the random numbers seeded, the save folder made), then the start
    // the list makes once the seat is chosen.
    form.Load();
    GameListKind = kTrue;
    BeginNewGame();
    CurrentGameFile = gameFile;
    // A wildcard would take any file that matches it; a name with a character the code page
    // cannot hold reaches here with "?" in its place.
    if (!IsStorableName(PathFileName(gameFile))) {
        ShowMsg(UnstorableGameName(PathFileName(gameFile)));
        return false;
    }
    if (!FileExists(CurrentGameFile)) {
        ShowMsg("The game " + gameFile + " is not in the program folder");
        return false;
    }
    InitGameOptions();
    // The seat is taken directly instead of through the login, and DialogResult is given the
    // non-empty value StartNewGame requires before it opens the game.
    TakePlayerSeat(seat, false);
    DialogResult = "Continue";
    return OpenNewGame();
}

void StartForm::LoadSavedGame(const GameListSave& entry) {
    if (DesignMode != kFalse) {
        ShowMsg("You cannot load a saved game in design mode");
        return;
    }
    // A save that cannot be read, because it is old or there is no read seam, gets the same
    // refusal.
    if (entry.oldFormat || !g_saves.read) {
        ShowMsg("This is a game saved with a previous version of Karvel and cannot be used.");
        return;
    }
    BeginNewGame();
    {
        // The save's faults and the restored table's are one load's, told before the table shows.
        const FaultBatch faults;
        // The table is made before the read so the save is read into a fresh game. A refused read
        // ends that game.
        NewTable();
        if (!g_saves.read(entry)) {
            EndRunningGame();
            return;
        }
        // The list is hidden while the seat is asked for.
        form.Hide();
        {
            LoginForm login;
            login.form.ShowModal();
        }
        if (Game.CurrentPlayer <= 0) {
            // closing_ keeps the table's hook from showing the list, which is then shown here once
            // the game has ended.
            closing_ = true;
            CurrentTable()->Window().Unload();
            closing_ = false;
            EndRunningGame();
            form.Show();
            return;
        }
        // The table is laid out only after a seat is taken.
        if (g_saves.restoreTable) g_saves.restoreTable();
    }
    ShowTable();
}
