// What a player sees of the table through real input, with a window manager (openbox) and without
// one: every card drawn into a seat's area keeps a part in sight.
#include "Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace e2e;

namespace {

// The names of the table window's card controls that show a card.
std::vector<std::string> TableCards(const Scene& scene) {
    std::vector<std::string> names;
    const WindowInfo* table = TableWindow(scene);
    for (const WidgetInfo* w : scene.NamedLike("crd("))
        if (table && w->window == table->id && !w->tag.empty()) names.push_back(w->name);
    return names;
}

class TableSight : public ::testing::TestWithParam<bool> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Screen, TableSight, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return Managed(info.param); });

// North draws 24 cards from the stock into its area (Parlour Cards): once the row is full the
// cards go on in the rows below and closer together, and a click still reaches every one of them.
TEST_P(TableSight, TwentyFourCardsDrawnIntoASeatsAreaEachKeepAPartInSight) {
    Session s("drawn-in-sight-" + Managed(GetParam()), "Karvel", {"Parlour Cards.game"}, 1280, 800,
              GetParam());
    s.Until([](const Scene& now) { return now.Named("crd(0)") && now.Window("Tools"); }, "the dealt table");
    std::vector<std::string> drawn;
    for (int draw = 1; draw <= 24; ++draw) {
        FocusTable(s);
        const Scene before = s.Now();
        const std::vector<std::string> had = TableCards(before);
        s.Input().DoubleClick(before.Named("DeckImg(0)")->click);
        const Scene after = s.Until([&](const Scene& now) { return TableCards(now).size() > had.size(); },
                                    "card " + std::to_string(draw) + " drawn");
        for (const std::string& name : TableCards(after))
            if (std::find(had.begin(), had.end(), name) == had.end()) drawn.push_back(name);
    }
    s.Step("drawn");
    ASSERT_EQ(drawn.size(), 24u);
    const Scene scene = s.Now();
    for (const std::string& name : drawn) {
        const WidgetInfo* card = scene.Named(name);
        ASSERT_NE(card, nullptr) << name;
        ASSERT_TRUE(card->click.Valid()) << name << " is wholly covered";
        EXPECT_EQ(s.WidgetAt(card->click), name);
        EXPECT_TRUE(InAnyArea(scene, card->click)) << name << " left the seat's area";
    }
    s.Finish();
}
