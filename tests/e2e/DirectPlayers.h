// A player of one side of a direct-play game, through real input on that side's screen, and the
// referee that compares the two tables through their quick saves after each action: what the
// end-to-end tests of direct play share.
#pragma once

#include "DirectPlay.h"
#include "Table.h"
#include "TableRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

std::string Short(const std::string& game);
// The card controls of the window, those a click reaches.
std::vector<const WidgetInfo*> CardsIn(Session& s, const Scene& scene, const WindowInfo* window);
const WidgetInfo* TableCard(Session& s, const Scene& scene, const std::string& tag);
void CloseMenus(Session& s);
// Right-clicks at the point and chooses the item starting with the prefix; false (the menu closed
// again) when the menu has no such item enabled. An item with a submenu chooses the submenu's item
// at `inner` (counted from 0 among its items).
bool ChooseAt(Session& s, Point at, const std::string& prefix, int inner = 0);
// The first item of the open menus whose text starts with the prefix, enabled.
const ItemInfo* MenuItem(const Scene& scene, const std::string& prefix);

// Where a player plays one side: the seat's hand and the table as this side shows them.
class Player {
  public:
    Player(DirectGame& g, int side) : g_(g), side_(side), s_(g.Side(side)) {}

    Session& S() { return s_; }
    bool HandWindowGame() const { return g_.Game() == "Spice Harbour.game"; }

    // A card of the seat's hand: in its area of the table, or in the hand window.
    Point HandCard() {
        if (HandWindowGame()) {
            OpenHand();
            const Scene now = s_.Now();
            const std::vector<const WidgetInfo*> cards = CardsIn(s_, now, now.Window("Hand"));
            return cards.empty() ? Point{} : cards.back()->click;
        }
        const Scene now = s_.Now();
        const WidgetInfo* area = now.Named("PlayerArea(" + std::to_string(g_.Seat(side_) - 1) + ")");
        const WidgetInfo* found = nullptr;
        for (const WidgetInfo* card : CardsIn(s_, now, TableWindow(now)))
            if (area && area->rect.Contains(card->click)) found = card;
        return found ? found->click : Point{};
    }

    void OpenHand() {
        if (s_.Now().Window("Hand")) return;
        FocusTable(s_);
        s_.Input().Key("F9");
        s_.UntilWindow("Hand");
    }
    void CloseHand() {
        if (s_.Input().Close("Hand")) s_.UntilGone("Hand");
    }

    // Draws from the deck's draw pile by a double click.
    bool Draw(int deck) {
        CloseHand();
        const Scene now = s_.Now();
        const WidgetInfo* pile = now.Named("DeckImg(" + std::to_string(deck) + ")");
        if (!pile || !Reachable(s_, now, *pile)) return false;
        s_.Input().DoubleClick(pile->click);
        return true;
    }

    // Lays a card of the hand on the open table; the card's number ("" when there was none).
    // Lays a card of the hand on the open table (a card drawn for it when the hand is empty); the
    // card's number ("" when there was none).
    std::string LayCard() {
        auto tableTags = [&] {
            std::set<std::string> tags;
            const Scene now = s_.Now();
            for (const WidgetInfo* card : CardsIn(s_, now, TableWindow(now)))
                tags.insert(card->tag);
            return tags;
        };
        Point from = HandCard();
        std::string tag;
        if (!from.Valid()) {
            // Where hands lie on the table, a drawn card lies on its deck: that one is laid.
            const std::set<std::string> before = tableTags();
            const bool drawn = Draw(0);
            // The client's draw shows once the server has returned it, after the double click was
            // handled here: a while on a busy machine. An empty deck brings nothing.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (drawn && !from.Valid() && std::chrono::steady_clock::now() < deadline) {
                Settle();
                from = HandCard();
                const Scene now = s_.Now();
                if (!from.Valid() && !HandWindowGame())
                    for (const WidgetInfo* card : CardsIn(s_, now, TableWindow(now)))
                        if (!before.count(card->tag)) {
                            from = card->click;
                            tag = card->tag;
                        }
                if (!from.Valid()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        if (!from.Valid()) return "";
        const Scene before = s_.Now();
        if (HandWindowGame()) {
            // "Move to desktop" lifts the card: it follows the mouse to the table, where a click lays it.
            for (const WidgetInfo* card : CardsIn(s_, before, before.Window("Hand")))
                if (card->click.x == from.x && card->click.y == from.y) tag = card->tag;
            if (!ChooseAt(s_, from, "Move to desktop")) return "";
            const Point at = OpenSpot(s_, s_.Now(), 70);
            s_.Input().MoveTo(Point{at.x - 20, at.y - 20});
            s_.Input().Click(at);
        } else {
            for (const WidgetInfo* card : CardsIn(s_, before, TableWindow(before)))
                if (card->click.x == from.x && card->click.y == from.y) tag = card->tag;
            s_.Input().Drag(from, OpenSpot(s_, before, 70));
        }
        s_.Until(
            [&](const Scene& now) {
                return TableCard(s_, now, tag) && !InAnyArea(now, TableCard(s_, now, tag)->click);
            },
            "card " + tag + " laid on the open table");
        CloseHand();
        return tag;
    }

    bool CardItem(const std::string& tag, const std::string& item, int inner = 0) {
        CloseHand();
        const Scene now = s_.Now();
        const WidgetInfo* card = TableCard(s_, now, tag);
        return card && ChooseAt(s_, card->click, item, inner);
    }

    bool DragCard(const std::string& tag) {
        const Scene now = s_.Now();
        const WidgetInfo* card = TableCard(s_, now, tag);
        if (!card) return false;
        const Rect was = card->rect;
        s_.Input().Drag(card->click, OpenSpot(s_, now, 70));
        s_.Until(
            [&](const Scene& after) {
                const WidgetInfo* c = TableCard(s_, after, tag);
                return !c || c->rect.x != was.x || c->rect.y != was.y;
            },
            "card " + tag + " to move");
        return true;
    }

    // Drags a pile to an open spot of this table; the other side keeps its pile where it was.
    bool DragPile(const std::string& name) {
        CloseHand();
        const Scene now = s_.Now();
        const WidgetInfo* pile = now.Named(name);
        if (!pile || !Reachable(s_, now, *pile)) return false;
        const Rect was = pile->rect;
        s_.Input().Drag(pile->click, OpenSpot(s_, now, 70));
        s_.Until(
            [&](const Scene& after) {
                const WidgetInfo* p = after.Named(name);
                return p && (p->rect.x != was.x || p->rect.y != was.y);
            },
            name + " to move");
        return true;
    }

    // A named control of the table (a pile, a marker) that a click reaches.
    Point Control(const std::string& name) {
        CloseHand();
        const Scene now = s_.Now();
        const WidgetInfo* w = now.Named(name);
        return w && Reachable(s_, now, *w) ? w->click : Point{};
    }

    // The last control whose name starts with the prefix ("mrk(", "markerNum(").
    Point Last(const std::string& prefix) {
        CloseHand();
        const Scene now = s_.Now();
        Point found;
        for (const WidgetInfo* w : now.NamedLike(prefix))
            if (Reachable(s_, now, *w)) found = w->click;
        return found;
    }

    // M opens the picker; a double click on the first kind of the open group lays a marker. A
    // group without kinds (a game of no markers of its own) gives way to the next group, the
    // dice faces every game has.
    // Chooses the item on the first of the markers (the last laid first) whose menu offers it.
    bool AnyMarkerItem(const std::string& prefix, const std::string& item) {
        CloseHand();
        std::vector<Point> markers;
        {
            const Scene now = s_.Now();
            for (const WidgetInfo* w : now.NamedLike(prefix))
                if (Reachable(s_, now, *w)) markers.insert(markers.begin(), w->click);
        }
        for (std::size_t i = 0; i < markers.size() && i < 8; ++i)
            if (ChooseAt(s_, markers[i], item)) return true;
        return false;
    }

    bool PlaceImageMarker() {
        FocusTable(s_);
        const std::size_t markers = s_.Now().NamedLike("mrk(").size();
        s_.Input().Key("m");
        s_.UntilWindow("Markers");
        for (int group = 0; group < 2; ++group) {
            const Scene scene = s_.Now();
            const WindowInfo* picker = scene.Window("Markers");
            if (!picker) break;
            const WidgetInfo* items = nullptr;
            const WidgetInfo* lowerHeader = nullptr;
            for (const WidgetInfo* w : scene.In(picker->id, "Surface")) {
                if (w->rect.h > 100 && w->rect.w < picker->inner.w - 4) items = w;
                if (w->rect.h < 25 && w->rect.w > picker->inner.w / 2 &&
                    w->rect.y > picker->inner.y + picker->inner.h / 2)
                    lowerHeader = w;
            }
            if (items) {
                s_.Input().DoubleClick(Point{items->rect.Centre().x, items->rect.y + 25});
                const auto until = Clock::now() + std::chrono::seconds(3);
                while (Clock::now() < until) {
                    const Scene now = s_.Now();
                    if (now.NamedLike("mrk(").size() > markers || now.Dialog()) {
                        s_.Input().Close("Markers");
                        s_.UntilGone("Markers");
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            }
            if (!lowerHeader) break;
            s_.Input().Click(lowerHeader->click);
        }
        s_.Input().Close("Markers");
        s_.UntilGone("Markers");
        return false;
    }

    bool DragLast(const std::string& prefix) {
        const Point from = Last(prefix);
        if (!from.Valid()) return false;
        s_.Input().Drag(from, OpenSpot(s_, s_.Now(), 40));
        return true;
    }

    bool Roll(const std::string& key) {
        FocusTable(s_);
        s_.Input().Key(key);
        s_.Until([](const Scene& now) { return now.Named("QuickMsg") != nullptr || now.Dialog(); },
                 "the roll's result");
        return true;
    }

    bool QuickResultToMarker() {
        const Scene now = s_.Now();
        const WidgetInfo* quick = now.Named("QuickMsg");
        if (!quick || !Reachable(s_, now, *quick)) return false;
        const std::size_t markers = now.NamedLike("markerNum(").size();
        s_.Input().Click(quick->click, 3);
        s_.Until(
            [&](const Scene& after) {
                return after.NamedLike("markerNum(").size() > markers || after.Dialog();
            },
            "the quick result to become a numerical marker");
        return true;
    }

    // Whatever the last gesture left waiting (a refusal, a question): answered, once the program
    // has handled the gesture.
    std::vector<std::string> Settle() { return s_.AnswerWhatItAsks(); }

  private:
    DirectGame& g_;
    int side_;
    Session& s_;
};

// Compares the two sides after every action; reports the differences an action brought, and any
// message that tells that a command of the other side did not fit.
class Referee {
  public:
    explicit Referee(DirectGame& g) : g_(g) {}

    void Check(const std::string& action) {
        std::vector<std::string> messages[2];
        // The receiving side handles the command a moment later: a difference is waited out.
        std::vector<std::string> lines, fresh;
        const auto deadline = Clock::now() + std::chrono::seconds(4);
        do {
            const auto [server, client] = SavesAnswering(messages);
            lines = TableDifferences(server, client);
            fresh = News(lines);
        } while (!fresh.empty() && Clock::now() < deadline);
        for (int side = 0; side < 2; ++side)
            for (const std::string& m : messages[side]) {
                if (m.find("does not fit") != std::string::npos)
                    ADD_FAILURE() << "After \"" << action << "\" the " << DirectGame::SideName(side)
                                  << " said: " << m;
                else
                    std::cout << "  (" << action << ") the " << DirectGame::SideName(side) << " said: " << m
                              << "\n";
            }
        if (!fresh.empty())
            ADD_FAILURE() << "The tables differ after \"" << action << "\" (" << fresh.size() << " new of "
                          << lines.size() << " members):\n"
                          << DifferenceReport(fresh);
        last_ = lines;
    }

  private:
    // Both sides' quick saves, made at once, once the messages each shows are answered (kept in
    // `messages`): a command of the other side arrives when it arrives, and may bring one up before
    // the save, which is then made again.
    std::pair<std::string, std::string> SavesAnswering(std::vector<std::string> messages[2]) {
        for (int attempt = 0;; ++attempt) {
            bool started[2] = {false, false};
            for (int side = 0; side < 2; ++side) {
                for (const std::string& m : g_.Side(side).AnswerWhatItAsks())
                    messages[side].push_back(m);
                started[side] = StartQuickSave(g_.Side(side), g_.Game());
            }
            try {
                std::optional<std::string> saves[2];
                for (int side = 0; side < 2; ++side)
                    if (started[side]) saves[side] = FinishQuickSave(g_.Side(side), g_.Game(), 60000);
                if (saves[0] && saves[1]) return {*saves[0], *saves[1]};
                if (started[0] && started[1])
                    throw Failure("F7 wrote no quick save to " +
                                  QuickSavePath(g_.Side(saves[0] ? 1 : 0), g_.Game()));
            } catch (const Failure&) {
                if (attempt == 5 || !(g_.Side(0).Now().Dialog() || g_.Side(1).Now().Dialog())) throw;
            }
            if (attempt == 5) throw Failure("a message kept the tables from being saved");
        }
    }

    // The members that differ now and did not before: a member that differed before and differs
    // still is no news, whatever its values now.
    std::vector<std::string> News(const std::vector<std::string>& lines) const {
        auto member = [](const std::string& line) { return line.substr(0, line.find(": server ")); };
        std::vector<std::string> fresh;
        for (const std::string& line : lines)
            if (std::none_of(last_.begin(), last_.end(),
                             [&](const std::string& old) { return member(old) == member(line); }))
                fresh.push_back(line);
        return fresh;
    }

    DirectGame& g_;
    std::vector<std::string> last_;
};

} // namespace e2e
