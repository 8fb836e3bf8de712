/*
 * Shows a card's name and description in a separate window kept above the table. The constructor
 * lays out a bold name label over a word-wrapped description inside a frame. ShowCardInfoForm
 * creates that window on the table the first time it is needed and refills it for each card.
 */
#include "table/CardInfoForm.h"

#include "common/Helpers.h"
#include "state/CaptionMgmt.h"
#include "state/TableState.h"
#include "table/MainForm.h"

#include <algorithm>

CardInfoForm::CardInfoForm() {
    form.SetCaption("Card Info");
    CloseOnEscape(form);
    form.Resize(5400, 4200);
    nameLabel.Move(120, 120, 4900, 300);
    platform::Font bold = nameLabel.GetFont();
    bold.bold = true;
    nameLabel.SetFont(bold);
    InfoFrame.SetCaption("");
    InfoFrame.Move(120, 480, 4900, 3000);
    infoLabel.SetWordWrap(true);
    infoLabel.Move(120, 240, 4660, 2640);
}

void ShowCardInfoForm(MainForm& table, std::int16_t card) {
    if (Game.card_info == kFalse || !CardTable::Contains(card)) return;
    if (!table.CardInfo) table.CardInfo = std::make_unique<CardInfoForm>();
    CardInfoForm& window = *table.CardInfo;
    window.form.Load();
    const std::string& key = Cards[card].key;
    // A card with an empty key skips the file read, so it gets the "no info" text.
    const std::string info = key.empty() ? std::string() : ReadCardInfoFile(key);
    if (info.empty()) {
        window.nameLabel.SetCaption("");
        window.infoLabel.SetCaption("No info is available on the card");
    } else {
        // The name is the info line's first "|"-separated field; CardInfoDescription supplies the
        // rest.
        window.nameLabel.SetCaption(GetField(info, 1, "|"));
        window.infoLabel.SetCaption(CardInfoDescription(info));
    }
    KeepAboveTable(window.form);
    window.form.Show();
}
