/*
 * Shows a dice roller window: a list of dice, a Roll button and a word-wrapped history of rolls.
 * On load it records the history's margins for resizing, fills both lists, and becomes the
 * dice-history observer, keeping the previous observer. Unload or destruction hands the observer
 * back, and observing_ makes sure this happens only once. RollShown appends the lines of a new
 * roll and selects the last one.
 */
#include "table/DiceRollerForm.h"

#include "common/Messages.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "table/MainForm.h"

#include <algorithm>

DiceRollerForm::DiceRollerForm() {
    form.SetCaption("Dice roller");
    form.Resize(6000, 5400);
    CloseOnEscape(form);
    label.Move(120, 165, 900, 285);
    label.SetCaption("Dice:");
    diceRolls.Move(1080, 120, 3300, 330);
    rollBtn.Move(4500, 90, 1200, 420);
    rollBtn.SetCaption("Roll");
    rollBtn.SetDefault(true);
    rollHistory.Move(120, 600, 5580, 4200);
    // A roll's text (a result table's line) may be longer than the list is wide: it shows whole.
    rollHistory.SetWordWrap(true);

    form.OnLoad = [this] {
        // These margins keep the history's distance from the right and bottom edges on resize.
        // Widths and heights are clamped at 0 when the window shrinks past them.
        widthMargin_ = form.ScaleWidth() - rollHistory.Width();
        heightMargin_ = form.ScaleHeight() - rollHistory.Height();
        Fill();
        previousObserver_ = SetDiceHistoryObserver(this);
        observing_ = true;
    };
    form.OnResize = [this] {
        if (!form.Loaded()) return;
        rollHistory.SetWidth(std::max(0, form.ScaleWidth() - widthMargin_));
        rollHistory.SetHeight(std::max(0, form.ScaleHeight() - heightMargin_));
    };
    form.OnUnload = [this](bool&) {
        if (observing_) SetDiceHistoryObserver(previousObserver_);
        observing_ = false;
    };
    rollBtn.OnClick = [this] {
        // The list is zero-based and dice are one-based: index 0 rolls die 1. The index is -1 when
        // nothing is chosen.
        const int chosen = diceRolls.ListIndex();
        if (chosen < 0) {
            ShowMsg("Please select a dice");
            return;
        }
        RollDice(static_cast<std::int16_t>(chosen + 1), true, false);
    };
}

DiceRollerForm::~DiceRollerForm() {
    if (observing_) SetDiceHistoryObserver(previousObserver_);
}

void DiceRollerForm::Fill() {
    diceRolls.Clear();
    // The history's lines hold the roll's number, the die's name and the result, a tab between
    // each, and a result's further lines after three tabs: they stand in columns, the further
    // lines under the result.
    const platform::FontSpec font = platform::SpecOf(rollHistory.GetFont());
    const auto twips = [&](const std::string& text) {
        return platform::MeasureText(font, text).width * platform::kTwipsPerPixelX;
    };
    int widest = 0;
    for (int die = 1; die <= DiceCount; ++die) {
        diceRolls.AddItem("[" + std::to_string(die) + "] " + Dice[die].name);
        widest = std::max(widest, twips(Dice[die].name));
    }
    const int gap = twips("   ");
    // Worked example: with a gap of 60, "00000" at 300 and the widest name at 900, the name column
    // starts at 360 and the result column at 1320. The fourth stop repeats the third.
    const int name = twips("00000") + gap;
    const int result = name + widest + gap;
    rollHistory.SetColumns({0, name, result, result});
    // The first die is preselected whenever any exist, so Roll works at once.
    if (diceRolls.ListCount() > 0) diceRolls.SetListIndex(0);
    rollHistory.Clear();
    for (const std::string& line : DiceLogLines())
        rollHistory.AddItem(line);
}

void DiceRollerForm::RollShown(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        rollHistory.AddItem(line);
    const int count = rollHistory.ListCount();
    // This unselects the line before the last and moves the index to the newest line, so the
    // latest roll is shown.
    if (count > 1) rollHistory.SetSelected(count - 2, false);
    if (count > 0) rollHistory.SetListIndex(count - 1);
}
