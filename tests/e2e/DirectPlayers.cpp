#include "DirectPlayers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {

std::string Short(const std::string& game) {
    return game.substr(0, game.find(' '));
}

// The card controls of the window, those a click reaches.
std::vector<const WidgetInfo*> CardsIn(Session& s, const Scene& scene, const WindowInfo* window) {
    std::vector<const WidgetInfo*> cards;
    if (!window) return cards;
    for (const WidgetInfo* card : scene.NamedLike("crd("))
        if (card->window == window->id && !card->tag.empty() && Reachable(s, scene, *card))
            cards.push_back(card);
    return cards;
}

const WidgetInfo* TableCard(Session& s, const Scene& scene, const std::string& tag) {
    for (const WidgetInfo* card : CardsIn(s, scene, TableWindow(scene)))
        if (card->tag == tag) return card;
    return nullptr;
}

// The first item of the open menus whose text starts with the prefix, enabled.
const ItemInfo* MenuItem(const Scene& scene, const std::string& prefix) {
    for (const WindowInfo* menu : scene.Menus())
        for (const ItemInfo* item : scene.ItemsOf(menu->id))
            if (item->text.rfind(prefix, 0) == 0 && item->Enabled() && !item->Separator()) return item;
    return nullptr;
}

void CloseMenus(Session& s) {
    for (int i = 0; i < 4 && !s.Now().Menus().empty(); ++i)
        s.Input().Key("Escape");
    s.Until([](const Scene& now) { return now.Menus().empty(); }, "the menus to close");
}

// Right-clicks at the point and chooses the item starting with the prefix; false (the menu
// closed again) when the menu has no such item enabled.
// An item with a submenu (the seats to give a card to) chooses the submenu's item at `inner`
// (counted from 0 among its items).
bool ChooseAt(Session& s, Point at, const std::string& prefix, int inner) {
    if (!at.Valid()) return false;
    const Scene menu = s.OpenMenuAt(at);
    const ItemInfo* item = MenuItem(menu, prefix);
    if (!item) {
        if (!menu.Menus().empty()) CloseMenus(s);
        return false;
    }
    if (!item->Submenu()) {
        s.Choose(item->text);
        return true;
    }
    const std::string outer = item->text;
    s.Input().MoveTo(item->click);
    const Scene sub =
        s.Until([&](const Scene& now) { return now.SubmenuOf(outer) != nullptr; }, "the submenu " + outer);
    std::vector<const ItemInfo*> items;
    for (const ItemInfo* i : sub.ItemsOf(sub.SubmenuOf(outer)->id))
        if (!i->Separator()) items.push_back(i);
    std::sort(items.begin(), items.end(),
              [](const ItemInfo* a, const ItemInfo* b) { return a->position < b->position; });
    if (inner >= static_cast<int>(items.size()) || !items[static_cast<std::size_t>(inner)]->Enabled() ||
        items[static_cast<std::size_t>(inner)]->Submenu()) {
        CloseMenus(s);
        return false;
    }
    s.Choose(outer + "/" + items[static_cast<std::size_t>(inner)]->text);
    return true;
}

} // namespace e2e
