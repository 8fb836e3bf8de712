/*
 * A modal picker of saved games. On load it lists the save folder's ".save" files without their
 * five-character extension. A click shows the description of the definition each save names. A
 * double click keeps the chosen name and closes the form. PickSavedGame shows the form and returns
 * that name, or "" when it was closed without a choice.
 */
#include "start/SavedGamesForm.h"

#include "common/Helpers.h"
#include "common/Messages.h"
#include "platform/Files.h"
#include "state/SaveRecord.h"
#include "table/SaveGameMgmt.h"

SavedGamesForm::SavedGamesForm() {
    form.SetCaption("Saved Games");
    form.Resize(4800, 4800);
    List1.Move(120, 120, 4440, 3000);
    DescTxt.Move(120, 3240, 4440, 1000);

    form.OnLoad = [this] {
        List1.Clear();
        chosen.clear();
        DescTxt.SetCaption("");
        for (const std::string& file : platform::ListFiles(SaveFolder(), "*.save"))
            List1.AddItem(file.substr(0, file.size() - 5));
    };
    List1.OnClick = [this] {
        const std::string gameFile = ReadSaveHeader(List1.List(List1.ListIndex()));
        // An empty result from the header read leaves the description blank instead of reading
        // [GAME] from no file.
        DescTxt.SetCaption(gameFile.empty() ? std::string() : GetIni("GAME", "description", gameFile));
    };
    List1.OnDblClick = [this] {
        if (List1.ListIndex() < 0) return;
        const std::string name = List1.List(List1.ListIndex());
        // A name read with "?" for what the code page lacks is other saves' name too.
        if (!IsStorableName(name)) {
            ShowMsg(UnstorableSaveName(name + ".save"));
            return;
        }
        chosen = name;
        form.Unload();
    };
}

std::string PickSavedGame() {
    SavedGamesForm picker;
    picker.form.ShowModal();
    return picker.chosen;
}
