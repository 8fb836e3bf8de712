// Markers on the table: numerical markers (creating, stepping, editing, deleting), image markers
// (creating, dragging, flipping through their faces, turning, deleting), the default markers of a
// new game, the marker picker, and what each action sends in direct play.
#include "OutboxRecorder.h"
#include "TableTestSupport.h"

#include "controls/zLabelA.h"
#include "platform/Controls.h"
#include "platform/Seams.h"
#include "platform/Twips.h"
#include "services/DiceRoller.h"
#include "state/MarkersMgmt.h"
#include "state/TableState.h"
#include "state/ZOrder.h"
#include "table/CarriedMarkers.h"
#include "table/MarkerForm.h"
#include "table/TableMarkers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using tabletest::TableFixture;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::MessageRecorder;

namespace {

// Keeps every announcement of the table while it lives, as "SendFunction argument1 argument2 ...".
class SendLog {
  public:
    // Each send the recorder sees becomes one line in `sent`, in order. The constructor also
    // switches the game to direct play, the mode whose sends these tests check. A log made just
    // before an action therefore holds only what that action sent.
    SendLog() {
        recorder_.onSend = [this](const std::string&) {
            // The callback's own argument goes unused: the line is built from the recorder's
            // newest entry, which `tabletest::Line` turns into the "SendFunction argument ..."
            // form that the expectations compare against.
            sent.push_back(tabletest::Line(recorder_.sent.back()));
        };
        GameMode = kModeDirect;
    }
    // Copying is barred because the callback captures `this`. A copy would keep a recorder whose
    // callback still writes into the original log.
    SendLog(const SendLog&) = delete;
    SendLog& operator=(const SendLog&) = delete;

    // Tests clear this between steps, so that each expectation sees only the sends of the step
    // just taken.
    std::vector<std::string> sent;

  private:
    // The hook into the outgoing sends lives exactly as long as the log. Each case that declares a
    // fresh `SendLog` therefore starts with an empty record.
    tabletest::OutboxRecorder recorder_;
};

// Builds the one game the marker tests share. Ann has five kinds: a plain coin and a token with a
// back, each turning in steps of 90; a three-faced FIXED_BACK chip turning in steps of 45; a
// restricted AUTOFLIP kind; and a LOCKED kind with no back. Bob has one restricted AUTOFLIP kind.
// Each of the two groups is bound to one seat, and the common deck of two cards deals `deal` to
// each seat. `gameExtra` lands inside [GAME], and `more` is appended after everything.
std::string MarkerGame(const std::string& gameExtra = "", const std::string& more = "", int deal = 0) {
    return "[GAME]\nplayers=2\ncommon_decks=1\ndirectory=img\nexternal_hand=FALSE\n" + gameExtra +
           "\n[PLAYER 1]\nname=Ann\nlayout=3000,1500,2400,6000\nmarkers=5\n"
           "marker1=coin.png,Coin,,90,\n"
           "marker2=token.png,Token,tback.png,90,\n"
           "marker3=chip.png,Chip,a.png+b.png+c.png,45,FIXED_BACK\n"
           "marker4=auto.png,Auto,aback.png,0,AUTOFLIP+RESTRICTED_FLIP\n"
           "marker5=lock.png,Lock,,0,LOCKED\n"
           "[PLAYER 2]\nname=Bob\nmarkers=1\nmarker1=bobs.png,Bobs,bback.png,0,RESTRICTED_FLIP+AUTOFLIP\n"
           "[MARKER GROUPS]\ngroups=2\ngroup1=Orc band,ORCS,1\ngroup2=Elves,ELVES,2\n"
           "[ORCS MARKERS]\nmarkers=1\nmarker1=orc.png,Orc,,0,\n"
           "[ELVES MARKERS]\nmarkers=1\nmarker1=elf.png,Elf,,0,\n"
           "[COMMON "
           "1]\nname=Stock\ndeckSize=2\nimg_back=back.png\nimg_discard=empty.png\nsplit=FALSE\ndeal=" +
           std::to_string(deal) +
           "\n"
           "card1=f1.png,,,key1,\ncard2=f2.png,,,key2,\n" +
           more;
}

// The fixture shared by the marker tests. It writes the pictures once, and each test then starts
// the game it needs, possibly several times.
class MarkersTest : public testing::Test {
  protected:
    // Every picture the kinds name is written as a 20 by 20 pixel image, so 300 twips across.
    // Without its file a kind places nothing, as the missing-picture test shows by removing
    // coin.png.
    MarkersTest() {
        for (const char* name :
             {"coin.png", "token.png", "tback.png", "chip.png", "a.png", "b.png", "c.png", "auto.png",
              "aback.png", "lock.png", "bobs.png", "bback.png", "orc.png", "elf.png"})
            fixture.WritePicture(name, 20, 20);
    }

    // Calling this again sets a new game up in the same table. The default-markers test and the
    // deleted-meanwhile cases rely on that to start over.
    bool Start(const std::string& gameExtra = "", const std::string& more = "", int deal = 0) {
        return fixture.Start(MarkerGame(gameExtra, more, deal), 1);
    }

    TableMarkers& markers() { return *table.Markers; }
    // `markerNum` yields nullptr for an index that was deleted or never made, so this is only for
    // loaded markers. Element 0 stays loaded even when deleted.
    std::string NumCaption(int i) { return table.markerNum(i)->caption(); }
    // The kind number of a seat's n-th kind.
    static std::int16_t KindOf(int n, const std::string& owner) {
        // The owner is a seat number as text, or "0" for the global kinds. For example, KindOf(3,
        // "1") is Ann's three-faced chip, and KindOf(1, "2") is Bob's only kind.
        return ParseListEntry(static_cast<std::int16_t>(n), owner);
    }
    // A click on image marker control i without moving.
    void Click(int i) {
        // A press with the left button and a release at the same place, with no move between. An
        // AUTOFLIP kind treats this as a click, and a click on a card also drops the marker onto
        // it.
        markers().mrk_MouseDown(i, 1, 5, 5);
        markers().mrk_MouseUp(i);
    }

    // `table` is declared after `fixture` because members are set up in declaration order.
    // Swapping the two would bind the reference into a fixture not yet built.
    TableFixture fixture;
    MainForm& table = fixture.Table();
};

} // namespace

TEST_F(MarkersTest, TheSetupDefaultSectionPlacesANumericalAndAFlippedTurnedImageMarker) {
    // The NUM line gives value, an unused field, top, left and label: 5 with label HP at top 1200,
    // left 3400 reads "HP: 5". The IMG line gives kind position, owner, top, left, flipped and
    // angle: Ann's second kind, flipped, turned 90.
    ASSERT_TRUE(Start("", "[Setup Default]\nmarkers=2\nmarker1=NUM,5,x,1200,3400,HP\n"
                          "marker2=IMG,2,1,600,900,TRUE,90\n"));
    ASSERT_NE(table.markerNum(0), nullptr);
    EXPECT_EQ(NumCaption(0), "HP: 5");
    EXPECT_EQ(table.markerNum(0)->Surface().Top(), 1200);
    // A tolerance of 7 twips is half of a 15-twip pixel, since the control's left is kept in whole
    // pixels.
    EXPECT_NEAR(table.markerNum(0)->Surface().Left(), 3400, 7) << "to the nearest whole pixel";
    EXPECT_TRUE(table.markerNum(0)->Surface().Visible());
    // The counter runs one ahead of the markers handed out. One marker at index 0 leaves it at 2,
    // and filling up to the cap leaves it at kMaxMarkers + 1.
    EXPECT_EQ(NextNumMarker, 2);

    // Image marker records count from 1 while their controls count from 0. Record 1 is drawn by
    // `mrk(0)`, and that offset runs through every image marker test.
    ASSERT_EQ(GraphMarkerCount, 1);
    const MarkerInstanceRecord& record = GraphMarkers[1];
    EXPECT_EQ(record.kind, KindOf(2, "1"));
    EXPECT_EQ(record.owner, 1);
    EXPECT_EQ(record.flipped, kTrue);
    EXPECT_EQ(record.rotation, 90);
    EXPECT_EQ(table.mrk(0)->rotation(), 90);
    // Flipped, the token shows its back picture rather than token.png.
    EXPECT_THAT(table.mrk(0)->GetPictureName(), testing::EndsWith("tback.png"));
    // The picture itself lands at the given point.
    EXPECT_EQ(table.mrk(0)->Surface().Top() + table.mrk(0)->GetOriginTop(), 600);
    EXPECT_EQ(table.mrk(0)->Surface().Left() + table.mrk(0)->GetOriginLeft(), 900);
    // With no [NUMERICAL MARKERS] max_increment, the largest step in the menu is 10. The next test
    // sets 5 and gets "Increase by 5".
    EXPECT_EQ(markers().IncreaseMax.Caption(), "Increase by 10");
    EXPECT_EQ(markers().DecreaseMax.Caption(), "Decrease by 10");
}

TEST_F(MarkersTest, DefaultLinesOfEveryShapeAndANewGameStartsItsMarkersAgain) {
    ASSERT_TRUE(Start("baseMarker=3\n", "[Setup Default]\nmarkers=6\nmarker1=NUM,,x,100,100,\n"
                                        "marker2=NUM,7,x,100,100,\n"
                                        "marker3=IMG,2,1,100,100,true,0\n"
                                        "marker4=IMG,9,1,100,100,FALSE,0\n"
                                        "marker5=TXT,1,1,1,1\n"
                                        "marker6=IMG,3,1,100,100,TRUE,0\n"
                                        "[NUMERICAL MARKERS]\nmax_increment=5\n"));
    // Of the six default lines, only the two NUM lines and the two IMG lines with known kinds
    // (positions 2 and 3) place markers.
    EXPECT_EQ(NumCaption(0), "3") << "an empty value shows the game's baseMarker";
    EXPECT_EQ(NumCaption(1), "7") << "an empty label shows the value alone";
    // The unknown kind (position 9) and the TXT line place nothing; "true" is not "TRUE".
    ASSERT_EQ(GraphMarkerCount, 2);
    // This is the "true" line: only the upper-case word flips a marker, so the token is placed
    // face up.
    EXPECT_EQ(GraphMarkers[1].flipped, kFalse);
    // A kind of several faces placed flipped shows its first face, not "a+b+c" as one name.
    EXPECT_EQ(GraphMarkers[2].flipped, kTrue);
    // The face counter starts at 1 for the first of the listed faces, a.png.
    EXPECT_EQ(GraphMarkers[2].face, 1);
    EXPECT_THAT(table.mrk(1)->GetPictureName(), testing::EndsWith("a.png"));
    EXPECT_EQ(markers().IncreaseMax.Caption(), "Increase by 5");

    // Setting the same game up again: the first default marker takes index 0 again.
    ASSERT_TRUE(Start("baseMarker=3\n", "[Setup Default]\nmarkers=1\nmarker1=NUM,4,x,100,100,\n"));
    // The second set-up made exactly one numerical marker at index 0, and no image markers.
    // Nothing of the first game's six lines carried over.
    EXPECT_EQ(NumCaption(0), "4");
    EXPECT_EQ(table.markerNum(1), nullptr);
    EXPECT_EQ(NextNumMarker, 2);
    EXPECT_EQ(GraphMarkerCount, 0);
}

TEST_F(MarkersTest, SteppingACaptionReadsTheNumberAfterTheLabelAndSendsTheUpdate) {
    ASSERT_TRUE(Start("", "[NUMERICAL MARKERS]\nmax_increment=5\n"));
    // Each caption shows how the number is read after a "label: " prefix. A word that is no number
    // counts as 0 ("HP: x" goes to "HP: 1"), digits before trailing letters count ("12abc" to 11),
    // fractions survive (2.5 + 5 gives 7.5), and a negative can go up or a positive below zero.
    struct Case {
        std::string caption;
        const char* item;
        std::string expected;
    } cases[] = {
        {"HP: 9", "Increase by 1", "HP: 10"},     {"7", "Increase by 1", "8"},
        {"HP: x", "Increase by 1", "HP: 1"},      {"3", "Decrease by 5", "-2"},
        {"2.5", "Increase by 5", "7.5"},          {"12abc", "Decrease by 1", "11"},
        {"Gold: -1", "Increase by 5", "Gold: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case makes its own marker from the caption itself, with an empty label, so the
        // caption is stored exactly as written.
        const std::int16_t i = NewMarkerNumProc(c.caption, 100, 100, "");
        ASSERT_GE(i, 0);
        // The log is made after the marker, so the marker's creation is left out. Only the single
        // SendMarkerUpdate of the step is expected.
        SendLog log;
        // Setting MenuMarker stands for the right press that would pick the marker the menu acts
        // on.
        markers().MenuMarker = i;
        platform::Menu* item = markers().MakerNumMenu.FindChoosable(c.item);
        ASSERT_NE(item, nullptr);
        // `item` names one of the steps, up to max_increment = 5.
        item->Choose();
        EXPECT_EQ(NumCaption(i), c.expected);
        EXPECT_THAT(log.sent, ElementsAre("SendMarkerUpdate " + std::to_string(i) + " " + c.expected));
    }
}

TEST_F(MarkersTest, IndexesAreNeverReusedAndThe301stMarkerIsRefusedWithNothingSent) {
    ASSERT_TRUE(Start());
    SendLog log;
    // Indexes 0 to 3 are handed out, and then index 3 is deleted from its menu.
    for (int k = 0; k < 4; ++k)
        markers().addNumMarker_Click();
    markers().MenuMarker = 3;
    markers().DeleteMarkerNum.Choose();
    EXPECT_EQ(table.markerNum(3), nullptr);
    // Deleting leaves no marker selected for the menu, so a later menu choice cannot touch the
    // removed index.
    EXPECT_EQ(markers().MenuMarker, -1);
    EXPECT_EQ(log.sent.back(), "SendMarkerDelete 3");
    markers().addNumMarker_Click();
    EXPECT_NE(table.markerNum(4), nullptr) << "the new marker takes the next index never handed out";
    EXPECT_EQ(table.markerNum(3), nullptr);
    // A default marker goes with its place, so that the other side puts it at the same spot.
    const controls::zLabelA& fifth = *table.markerNum(4);
    EXPECT_THAT(std::vector<std::string>(log.sent.end() - 2, log.sent.end()),
                ElementsAre("SendMarkerNew", "SendMarkerMove 4 4 " + std::to_string(fifth.Surface().Left()) +
                                                 " " + std::to_string(fifth.Surface().Top()) + " 0"));

    // Fills the indexes up to the cap with markers made directly, so these sends are not expected
    // of the button.
    while (NextNumMarker <= kMaxMarkers)
        ASSERT_GE(NewMarkerNumProc("1", 0, 0, ""), 0);
    log.sent.clear();
    MessageRecorder messages;
    // This would be marker 301: it is refused with a message, sends nothing, and leaves the
    // counter where it was.
    markers().addNumMarker_Click();
    EXPECT_THAT(log.sent, IsEmpty());
    EXPECT_THAT(messages.Messages(),
                ElementsAre("You cannot place more than 300 numerical markers in one game"));
    EXPECT_EQ(NextNumMarker, kMaxMarkers + 1);

    // The same for image markers, through the picker.
    while (GraphMarkerCount < kMaxMarkers)
        ASSERT_GT(AddGraphMarker(KindOf(1, "1"), 1, 0, 0, false), 0);
    messages.Clear();
    // Opens the picker for seat 1. ImageSelected below is what choosing a kind in its bar runs,
    // and at the cap it refuses in the same way as the button.
    FillMarkerList(table, 1);
    std::int16_t id = KindOf(1, "1");
    (&table.Markers->Picker())->markerBar().ImageSelected(id);
    EXPECT_THAT(log.sent, IsEmpty());
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot place more than 300 image markers in one game"));
}

TEST_F(MarkersTest, ARightPressOpensTheMenuWithoutADragAndThePropertyDialogRewritesTheCaption) {
    ASSERT_TRUE(Start());
    const std::int16_t i = NewMarkerNumProc("40", 200, 200, "Gold");
    std::string shown;
    // Records the caption of the popup menu and chooses nothing, so the press only opens the menu.
    platform::SetPopupHandler([&](const platform::Menu& menu) {
        shown = menu.Caption();
        return std::string();
    });
    // Button 2 is the right press: it selects the marker for the menu and starts no drag.
    markers().markerNum_MouseDown(i, 2, 10, 10);
    EXPECT_EQ(shown, "MarkerNum");
    EXPECT_EQ(markers().MenuMarker, i);
    EXPECT_EQ(DraggedMarker, -1);

    SendLog log;
    // Runs while the property dialog is open. Clearing the label there must rewrite the caption at
    // once to the value alone.
    platform::SetModalHandler([&](platform::Form& form) {
        TableMarkers::PropertyDialog* dialog = markers().MarkerPropForm();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelTxt->Text(), "Gold");
        EXPECT_EQ(dialog->ValueTxt->Text(), "40");
        dialog->labelTxt->SetText("");
        EXPECT_EQ(NumCaption(i), "40") << "each change rewrites the caption at once";
        form.Unload();
    });
    markers().markerNum_DblClick(i);
    // Puts the quiet seams back, so that the handler above, which captures this test's locals, is
    // not left installed.
    testsupport::InstallQuietSeams();
    EXPECT_EQ(NumCaption(i), "40");
    // The label change during the dialog sends nothing by itself. One update is sent with the
    // final caption.
    EXPECT_THAT(log.sent, ElementsAre("SendMarkerUpdate " + std::to_string(i) + " 40"));
}

TEST_F(MarkersTest, ADraggedNumericalMarkerSendsItsPlaceAndLiesOnTheStackTop) {
    ASSERT_TRUE(Start());
    const std::int16_t i = NewMarkerNumProc("1", 300, 300, "");
    NewMarkerNumProc("2", 900, 900, "");
    SendLog log;
    // The press at (30,30) and the move to (180,60) shift the marker by 150 and 30 twips, so its
    // left and top of 300 become 450 and 330.
    markers().markerNum_MouseDown(i, 1, 30, 30);
    markers().markerNum_MouseMove(i, 180, 60);
    markers().markerNum_MouseUp(i);
    EXPECT_EQ(table.markerNum(i)->Surface().Left(), 450);
    EXPECT_EQ(table.markerNum(i)->Surface().Top(), 330);
    EXPECT_THAT(log.sent, ElementsAre("SendMarkerMove 0 0 450 330 0"));
    // The dropped marker is placed at the end of the z-order list, so it is drawn over the marker
    // made second.
    EXPECT_EQ(Game.ZOrderList[Game.zOrderCount].kind, kZNumMarker);
    EXPECT_EQ(Game.ZOrderList[Game.zOrderCount].index, i);
    // "-1" means it lies on no card. On a card, the tag holds the card control's index, as the
    // card tests further down show.
    EXPECT_EQ(table.markerNum(i)->Surface().Tag(), "-1");
    // The release ends the drag, so a later move on this marker moves nothing.
    EXPECT_EQ(DraggedMarker, -1);
}

// The other side deletes the marker while this side's menu, edit dialog or drag is on it: this side
// tells nothing of a marker that is gone (the first element of each kind stays loaded, hidden, so
// it is the one to check), or the other side would take the tables for different.
TEST_F(MarkersTest, AMarkerTheOtherSideDeletedMeanwhileIsNeitherChangedNorToldOf) {
    // Each case mimics the other side's delete arriving between the start of this side's action
    // and its end.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"step from the menu",
         [&] {
             // Selecting marker 0 for the menu and then deleting it stands for a delete that comes
             // in while the menu is open.
             markers().MenuMarker = 0;
             DeleteMarkerProc(0);
             markers().MakerNumMenu.FindChoosable("Increase by 1")->Choose();
         }},
        {"delete from the menu",
         [&] {
             markers().MenuMarker = 0;
             DeleteMarkerProc(0);
             markers().DeleteMarkerNum.Choose();
         }},
        {"edit dialog",
         [&] {
             platform::SetModalHandler([&](platform::Form& form) {
                 DeleteMarkerProc(0);
                 markers().MarkerPropForm()->ValueTxt->SetText("99");
                 form.Unload();
             });
             markers().markerNum_DblClick(0);
             testsupport::InstallQuietSeams();
         }},
        {"drag",
         [&] {
             markers().markerNum_MouseDown(0, 1, 30, 30);
             markers().markerNum_MouseMove(0, 180, 60);
             DeleteMarkerProc(0);
             markers().markerNum_MouseUp(0);
         }},
        {"image marker drag",
         [&] {
             // An image marker is made only for the last case. The numerical marker 0 must still
             // come through untouched there.
             ASSERT_EQ(AddGraphMarker(KindOf(1, "1"), 1, 500, 500, false), 1);
             markers().mrk_MouseDown(0, 1, 5, 5);
             markers().mrk_MouseMove(0, 40, 40);
             DeleteGraphicalMarkerProc(0);
             markers().mrk_MouseUp(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts a fresh game, because each case deletes marker 0.
        ASSERT_TRUE(Start());
        // Index 0 is the element that stays loaded when deleted, so its caption can still be read
        // afterwards.
        ASSERT_EQ(NewMarkerNumProc("7", 300, 300, ""), 0);
        SendLog log;
        c.act();
        EXPECT_THAT(log.sent, IsEmpty());
        // The caption keeps its "7", so no step or edit reached the deleted marker.
        EXPECT_EQ(NumCaption(0), "7");
        EXPECT_EQ(DraggedMarker, -1);
    }
}

TEST_F(MarkersTest, DraggedMarkersStopAtTheTablesEdges) {
    ASSERT_TRUE(Start());
    const std::int16_t num = NewMarkerNumProc("1", 600, 600, "");
    const std::int16_t n = AddGraphMarker(KindOf(4, "1"), 1, 900, 900, false);
    ASSERT_EQ(n, 1);
    const platform::ControlSurface& label = table.markerNum(num)->Surface();
    const controls::TranspImg& image = *table.mrk(0);
    // Each marker is dragged 60000 twips up and to the left, and then the same distance down and
    // to the right, far past either edge.
    for (const int far : {-60000, 60000}) {
        SCOPED_TRACE(far);
        markers().markerNum_MouseDown(num, 1, 30, 30);
        // The press was at 30, so the move's offset is exactly `far`.
        markers().markerNum_MouseMove(num, 30.0f + far, 30.0f + far);
        markers().markerNum_MouseUp(num);
        // The image marker's mouse is in pixels.
        markers().mrk_MouseDown(0, 1, 5, 5);
        markers().mrk_MouseMove(0, 5.0f + far / 15.0f, 5.0f + far / 15.0f);
        markers().mrk_MouseUp(0);
        // The clamp works on the picture inside the control, not on the larger frame, so the
        // picture's own rectangle is what must meet the edges.
        const platform::TwipRect picture = MainForm::PictureRectOf(image);
        if (far < 0) {
            EXPECT_EQ(label.Left(), 0);
            EXPECT_EQ(label.Top(), 0);
            EXPECT_NEAR(picture.left, 0, 15);
            EXPECT_NEAR(picture.top, 0, 15);
        } else {
            // The tolerance of 15 is one pixel, because positions are kept in whole pixels.
            EXPECT_NEAR(label.Left() + label.Width(), TableWidth, 15);
            EXPECT_NEAR(label.Top() + label.Height(), TableHeight, 15);
            EXPECT_NEAR(picture.Right(), TableWidth, 15);
            EXPECT_NEAR(picture.Bottom(), TableHeight, 15);
        }
    }
}

TEST_F(MarkersTest, AClickOnAnAutoflipMarkerSendsTheMoveThenTheFlipAndADragOnlyTheMove) {
    ASSERT_TRUE(Start());
    // Kind 4 is Ann's AUTOFLIP kind with the back aback.png, owned here by the local seat, so its
    // restriction does not apply.
    const std::int16_t n = AddGraphMarker(KindOf(4, "1"), 1, 500, 500, false);
    ASSERT_EQ(n, 1);
    SendLog log;
    const int left = table.mrk(0)->Surface().Left(), top = table.mrk(0)->Surface().Top();
    // The click sends a move to the place the marker already has, and then the flip.
    Click(0);
    EXPECT_EQ(GraphMarkers[1].flipped, kTrue);
    EXPECT_THAT(table.mrk(0)->GetPictureName(), testing::EndsWith("aback.png"));
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerMove 0 0 " + std::to_string(left) + " " +
                                          std::to_string(top) + " 0",
                                      "SendGraphMarkerFlip 0"));
    log.sent.clear();
    // A move of one pixel, from 5 to 6, is a drag of 15 twips. It sends only the move and leaves
    // the marker flipped.
    markers().mrk_MouseDown(0, 1, 5, 5);
    markers().mrk_MouseMove(0, 6, 5);
    markers().mrk_MouseUp(0);
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerMove 0 0 " + std::to_string(left + 15) + " " +
                                      std::to_string(top) + " 0"));
    EXPECT_EQ(GraphMarkers[1].flipped, kTrue);
}

TEST_F(MarkersTest, AnotherSeatsRestrictedMarkerIsNotFlippedAndTheFlipSendsNothing) {
    ASSERT_TRUE(Start());
    // Bob's kind carries RESTRICTED_FLIP and belongs to seat 2, while this table plays seat 1.
    AddGraphMarker(KindOf(1, "2"), 2, 500, 500, false);
    SendLog log;
    MessageRecorder messages;
    Click(0);
    EXPECT_EQ(GraphMarkers[1].flipped, kFalse);
    EXPECT_THAT(messages.Messages(), ElementsAre("You cannot flip this marker"));
    // The click still sends its move. Only the flip is refused, and the flip from the menu below
    // is refused in the same way.
    ASSERT_EQ(log.sent.size(), 1u) << "the click's move only";
    EXPECT_THAT(log.sent[0], testing::StartsWith("SendGraphMarkerMove"));
    log.sent.clear();
    markers().MenuMarker = 0;
    markers().FlipMrk.Choose();
    EXPECT_THAT(log.sent, IsEmpty());
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(GraphMarkers[1].flipped, kFalse);
}

TEST_F(MarkersTest, ALockedMarkerMovesOnlyInADesignSessionButItsMenuStillOpens) {
    ASSERT_TRUE(Start());
    // Kind 5 is LOCKED and has no back picture.
    AddGraphMarker(KindOf(5, "1"), 1, 500, 500, false);
    const int left = table.mrk(0)->Surface().Left();
    // The drag tries 10 pixels (from 5 to 15), yet the left stays unchanged outside a design
    // session.
    markers().mrk_MouseDown(0, 1, 5, 5);
    markers().mrk_MouseMove(0, 15, 5);
    markers().mrk_MouseUp(0);
    EXPECT_EQ(table.mrk(0)->Surface().Left(), left);
    int popups = 0;
    platform::SetPopupHandler([&](const platform::Menu&) {
        ++popups;
        return std::string();
    });
    // The right press of a LOCKED marker still opens its menu.
    markers().mrk_MouseDown(0, 2, 5, 5);
    testsupport::InstallQuietSeams();
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(markers().FlipMrk.Visible()) << "a kind without a back has no Flip";
    DesignMode = kTrue;
    markers().mrk_MouseDown(0, 1, 5, 5);
    markers().mrk_MouseMove(0, 15, 5);
    markers().mrk_MouseUp(0);
    // In a design session the same 10-pixel drag moves the marker 150 twips.
    EXPECT_EQ(table.mrk(0)->Surface().Left(), left + 150);
}

// A LOCKED marker does not move in a game, but a click on one that is also AUTOFLIP still flips
// it: nothing moved, so only the flip is sent.
TEST_F(MarkersTest, AClickFlipsALockedAutoflipMarkerAndSendsOnlyTheFlip) {
    std::string game = MarkerGame();
    // Only the first "markers=5\n" is replaced, and that is Ann's, the only seat with five kinds.
    // The 10 is the length of that text. This adds a sixth kind, LOCKED+AUTOFLIP with a back.
    game.replace(game.find("markers=5\n"), 10,
                 "markers=6\nmarker6=lock.png,Both,tback.png,0,LOCKED+AUTOFLIP\n");
    ASSERT_TRUE(fixture.Start(game, 1));
    ASSERT_EQ(AddGraphMarker(KindOf(6, "1"), 1, 500, 500, false), 1);
    const int left = table.mrk(0)->Surface().Left();
    SendLog log;
    Click(0);
    EXPECT_EQ(GraphMarkers[1].flipped, kTrue);
    EXPECT_THAT(table.mrk(0)->GetPictureName(), testing::EndsWith("tback.png"));
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerFlip 0"));
    // A press that tries to drag it flips it as well: it never moved.
    log.sent.clear();
    markers().mrk_MouseDown(0, 1, 5, 5);
    markers().mrk_MouseMove(0, 15, 5);
    markers().mrk_MouseUp(0);
    EXPECT_EQ(table.mrk(0)->Surface().Left(), left);
    // The second flip brings the marker back face up. The drag moved nothing, so it counted as a
    // click.
    EXPECT_EQ(GraphMarkers[1].flipped, kFalse);
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerFlip 0"));
    // The release of a press elsewhere is no click on it.
    log.sent.clear();
    // A release with no press of its own on this marker is not taken for a click, so nothing flips
    // and nothing is sent.
    markers().mrk_MouseUp(0);
    EXPECT_THAT(log.sent, IsEmpty());
}

TEST_F(MarkersTest, TurningFollowsTheKindsStepAndKeepsTheAngleWithinAFullTurn) {
    ASSERT_TRUE(Start());
    // Kind 1 turns in steps of 90, the same number the two menu captions show.
    AddGraphMarker(KindOf(1, "1"), 1, 500, 500, false);
    SendLog log;
    markers().mrk_MouseDown(0, 2, 5, 5);
    EXPECT_EQ(markers().MrkIncrementRotate.Caption(), "Rotate to right (90)");
    EXPECT_EQ(markers().MrkIncrementRotateLeft.Caption(), "Rotate to left (90)");
    std::vector<int> angles;
    for (int k = 0; k < 4; ++k) {
        markers().MrkIncrementRotate.Choose();
        angles.push_back(GraphMarkers[1].rotation);
    }
    // Turning right wraps to 0 at a full turn instead of reaching 360.
    EXPECT_EQ(angles, (std::vector<int>{90, 180, 270, 0}));
    markers().MrkIncrementRotateLeft.Choose();
    // Turning left from 0 keeps the negative angle rather than wrapping to 270.
    EXPECT_EQ(GraphMarkers[1].rotation, -90);
    EXPECT_EQ(table.mrk(0)->rotation(), -90);
    EXPECT_EQ(log.sent.back(), "SendMarkerRotate 0 true");
    // Forty turns left must never carry the angle below -360, so the stored angle stays within one
    // full turn either way.
    for (int k = 0; k < 40; ++k) {
        markers().MrkIncrementRotateLeft.Choose();
        ASSERT_GE(GraphMarkers[1].rotation, -360);
    }
    RotateGraphMarker(1, true, "R");
    EXPECT_EQ(table.mrk(0)->rotation(), GraphMarkers[1].rotation) << "keep only shows the stored angle";
}

TEST_F(MarkersTest, AManyFacedFixedBackMarkerStepsThroughItsFacesUprightAndHidesItsTurnsOnTheBack) {
    ASSERT_TRUE(Start());
    AddGraphMarker(KindOf(3, "1"), 1, 500, 500, false);
    // A turn is set first, to show that each step through the faces stands the marker upright
    // again.
    GraphMarkers[1].rotation = 45;
    std::vector<std::string> faces;
    for (int k = 0; k < 5; ++k) {
        markers().MenuMarker = 0;
        markers().FlipMrk.Choose();
        const std::string name = table.mrk(0)->GetPictureName();
        // Only the file name is kept, whichever slash the path uses.
        faces.push_back(name.substr(name.find_last_of("\\/") + 1));
        EXPECT_EQ(GraphMarkers[1].rotation, 0);
    }
    // The listed faces come first, a.png to c.png. The fourth step returns to the kind's front,
    // chip.png, and the fifth starts over at a.png.
    EXPECT_EQ(faces, (std::vector<std::string>{"a.png", "b.png", "c.png", "chip.png", "a.png"}));
    // After five steps it shows a.png, one of the listed faces, so the menu hides the turns and
    // keeps Flip.
    markers().mrk_MouseDown(0, 2, 5, 5);
    EXPECT_FALSE(markers().MrkIncrementRotate.Visible());
    EXPECT_TRUE(markers().FlipMrk.Visible());
}

TEST_F(MarkersTest, DeletingAnImageMarkerSendsAndFreesItsRecordWithoutReusingIt) {
    ASSERT_TRUE(Start());
    AddGraphMarker(KindOf(1, "1"), 1, 500, 500, false);
    AddGraphMarker(KindOf(1, "1"), 1, 800, 800, false);
    // Marker record 2 is marked as placed by the dice, so deleting it must end the dice cascade.
    GraphMarkers[2].dicePlaced = kTrue;
    DiceMarkerCascade = 3;
    SendLog log;
    markers().MenuMarker = 1;
    markers().DeleteMrk.Choose();
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerDelete 1"));
    // Control 1 is unloaded, and its record 2 is marked free rather than reused.
    EXPECT_EQ(table.mrk(1), nullptr);
    EXPECT_EQ(GraphMarkers[2].inUse, kFalse);
    EXPECT_EQ(DiceMarkerCascade, 0);
    markers().MenuMarker = 0;
    markers().DeleteMrk.Choose();
    // Control 0 is not unloaded, only hidden, as the first element of each kind is.
    ASSERT_NE(table.mrk(0), nullptr) << "the designed element stays, hidden";
    EXPECT_FALSE(table.mrk(0)->Surface().Visible());
    // The next marker takes record 3, not the freed 1 or 2.
    EXPECT_EQ(AddGraphMarker(KindOf(1, "1"), 1, 0, 0, false), 3);
    for (int k = 1; k <= Game.zOrderCount; ++k)
        EXPECT_FALSE(Game.ZOrderList[k].kind == kZImageMarker && Game.ZOrderList[k].index < 2);
}

TEST_F(MarkersTest, MissingPicturesAndKindsCreateNothing) {
    ASSERT_TRUE(Start("transparentColor=0,0,255\n"));
    MessageRecorder messages;
    // Kind 0 and kind 400 name no kind, so both return 0 with nothing made.
    EXPECT_EQ(AddGraphMarker(0, 1, 0, 0, false), 0);
    EXPECT_EQ(AddGraphMarker(400, 1, 0, 0, false), 0);
    // Removing coin.png leaves kind 1 without its picture. The message names the full path that
    // was tried.
    std::filesystem::remove(fixture.Folder().Path() + "/img/coin.png");
    EXPECT_EQ(AddGraphMarker(KindOf(1, "1"), 1, 0, 0, false), 0);
    EXPECT_THAT(messages.Messages(),
                ElementsAre("File " + fixture.Folder().Path() + "/img/coin.png not found"));
    EXPECT_EQ(GraphMarkerCount, 0);
    // A kind that names no front image is looked for in the image folder itself, as any other.
    messages.Clear();
    MarkerKinds[KindOf(1, "1")].frontImage.clear();
    // An emptied front image still builds a path, the image folder with nothing after it, and
    // fails on that path.
    EXPECT_EQ(AddGraphMarker(KindOf(1, "1"), 1, 0, 0, false), 0);
    EXPECT_THAT(messages.Messages(), ElementsAre("File " + fixture.Folder().Path() + "/img/ not found"));
    EXPECT_EQ(GraphMarkerCount, 0);
    // The token kind still has its picture, so this one is made.
    const std::int16_t n = AddGraphMarker(KindOf(2, "1"), -1, 0, 0, false);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(GraphMarkers[1].owner, 1) << "-1 is the local seat";
    // The game's transparentColor becomes the control's mask colour. The global kinds use grey
    // instead, as a later test shows.
    EXPECT_EQ(table.mrk(0)->MaskColor(), platform::MakeColour(0, 0, 255));
}

TEST_F(MarkersTest, ThePickerListsTheSeatsKindsItsGroupsAndTheGlobalDiceAndPlacesThePickedKind) {
    std::filesystem::create_directories(fixture.Folder().Path() + "/globals");
    platform::Picture(20, 20, platform::MakeColour(9, 9, 9))
        .SaveAsPng(fixture.Folder().Path() + "/globals/die.png");
    // globals.dat in the game folder defines one global kind, Die. Its picture is written under
    // globals first.
    fixture.Folder().Write("globals.dat", "[GLOBAL MARKERS]\nmarkers=1\nmarker1=\\globals\\die.png,Die\n");
    ASSERT_TRUE(Start("markerList=PICTURE_ONLY,text_only\n"));
    FillMarkerList(table, 1);
    MarkerForm* picker = (&table.Markers->Picker());
    ASSERT_NE(picker, nullptr);
    controls::zBar& bar = picker->markerBar();
    // The picker's groups: the seat's own kinds, the group bound to seat 1 (Orc band, not Elves),
    // and the global kinds under "Dices".
    ASSERT_EQ(bar.GroupCount(), 3);
    EXPECT_EQ(bar.GroupButton(1).caption(), "Player");
    EXPECT_EQ(bar.GroupButton(2).caption(), "Orc band");
    EXPECT_EQ(bar.GroupButton(3).caption(), "Dices");
    EXPECT_EQ(bar.CurrentGroup(), 1);
    EXPECT_TRUE(bar.ShowOnlyImages());
    EXPECT_FALSE(bar.ShowOnlyText()) << "lower-case words set nothing";
    // Seven items: Ann's five kinds, the orc and the die, with items counted from 1.
    EXPECT_EQ(bar.ItemCount(), 5 + 1 + 1);
    EXPECT_EQ(MarkerKinds[bar.ItemRecord(7).id].owner, "0") << "the global kind comes last";
    EXPECT_TRUE(picker->Window().Visible());
    EXPECT_EQ(fixture.Running().markerListOwner, "1");

    SendLog log;
    // The press picks Ann's first kind in group 1, and the double click places it with the
    // picker's own send.
    bar.PressGroupPicture(1, 5);
    bar.DoubleClickGroupPicture();
    ASSERT_EQ(GraphMarkerCount, 1);
    EXPECT_EQ(GraphMarkers[1].kind, KindOf(1, "1"));
    // The place of the picture travels, which lies inside the control's larger frame.
    const controls::TranspImg& placed = *table.mrk(0);
    EXPECT_THAT(log.sent, ElementsAre("SendGraphMarkerNew " + std::to_string(KindOf(1, "1")) + " 1 " +
                                      std::to_string(placed.Surface().Left() + placed.GetOriginLeft()) + " " +
                                      std::to_string(placed.Surface().Top() + placed.GetOriginTop())));

    // A visible picker is only raised, whatever seat is asked for.
    FillMarkerList(table, 2);
    // The picker is not rebuilt: the same bar is kept and it still belongs to seat 1.
    EXPECT_EQ(&picker->markerBar(), &bar);
    EXPECT_EQ(fixture.Running().markerListOwner, "1");
    EXPECT_EQ(bar.GroupCount(), 3);
    // A design session rebuilds it for the seat chosen there.
    DesignMode = kTrue;
    FillMarkerList(table, 2);
    // In a design session the picker is rebuilt for seat 2, so its bound group is now Elves.
    EXPECT_EQ((&table.Markers->Picker())->markerBar().GroupButton(2).caption(), "Elves");
}

TEST_F(MarkersTest, AMarkerDroppedOntoACardFollowsTheCard) {
    ASSERT_TRUE(Start("", "", 1));
    const std::int16_t card = tabletest::DealtCardOf(1);
    ASSERT_GT(card, 0);
    const std::int16_t control = Cards[card].controlIndex;
    const controls::TranspImg& shown = *table.crd(control);
    // A 20-pixel picture is 300 twips across, so subtracting 150 from the face's middle centres
    // the marker on the card.
    const int top = tabletest::PictureTop(shown) + tabletest::kFaceHeight * 15 / 2 - 150;
    const int left = tabletest::PictureLeft(shown) + tabletest::kFaceWidth * 15 / 2 - 150;
    ASSERT_EQ(AddGraphMarker(KindOf(1, "1"), 1, static_cast<std::int16_t>(left),
                             static_cast<std::int16_t>(top), false),
              1);
    // The click drops the marker where it is, and the card under it becomes its carrier, named in
    // the tag.
    Click(0);
    EXPECT_EQ(table.mrk(0)->Surface().Tag(), std::to_string(control));
    const int markerLeft = table.mrk(0)->Surface().Left();
    const int markerTop = table.mrk(0)->Surface().Top();
    // Moving the card's attached markers shifts this marker by the same 300 and 150 twips.
    MoveAttachedMarkers(control, 300, 150, kMarkersMove);
    EXPECT_EQ(table.mrk(0)->Surface().Left(), markerLeft + 300);
    EXPECT_EQ(table.mrk(0)->Surface().Top(), markerTop + 150);
}

// The other side lays a new numerical marker on the card under the place it is sent; the table
// that made it must do the same, or only one side's card would carry it.
TEST_F(MarkersTest, ANewNumericalMarkerLiesOnTheCardUnderIt) {
    ASSERT_TRUE(Start("", "", 1));
    const std::int16_t card = tabletest::DealtCardOf(1);
    ASSERT_GT(card, 0);
    const std::int16_t control = Cards[card].controlIndex;
    // The card under the middle of the window, where the button puts a new marker.
    const int middleTop = table.Window().ScaleHeight() / 2 - table.BasePict.Top();
    const int middleLeft = table.Window().ScaleWidth() / 2 - table.BasePict.Left();
    // Moving the card's corner 60 twips up and left of that middle puts the middle on the card.
    table.crd(control)->Surface().Move(middleLeft - 60, middleTop - 60);
    markers().addNumMarker_Click();
    const platform::ControlSurface& marker = table.markerNum(0)->Surface();
    EXPECT_EQ(marker.Tag(), std::to_string(control));
    const int left = marker.Left();
    MoveAttachedMarkers(control, 300, 0, kMarkersMove);
    EXPECT_EQ(marker.Left(), left + 300);
}

// A global kind ignores the game's blue transparentColor.
TEST_F(MarkersTest, ACommonKindIsDrawnWithGreyAsItsSeeThroughColour) {
    std::filesystem::create_directories(fixture.Folder().Path() + "/globals");
    platform::Picture(20, 20, platform::MakeColour(9, 9, 9))
        .SaveAsPng(fixture.Folder().Path() + "/globals/die.png");
    fixture.Folder().Write("globals.dat", "[GLOBAL MARKERS]\nmarkers=1\nmarker1=\\globals\\die.png,Die\n");
    ASSERT_TRUE(Start("transparentColor=0,0,255\n"));
    // Owner "0" selects the global kinds, and Die is the first of them.
    const std::int16_t global = ParseListEntry(1, "0");
    ASSERT_GT(global, 0);
    ASSERT_EQ(AddGraphMarker(global, 1, 100, 100, false), 1);
    // Grey 128,128,128 is used for a global kind regardless of the game's own setting.
    EXPECT_EQ(table.mrk(0)->MaskColor(), platform::MakeColour(128, 128, 128));
}

TEST_F(MarkersTest, AMarkerPlacedByALocalRollFollowsTheRollToTheOtherSide) {
    ASSERT_TRUE(Start());
    SendLog log;
    const std::int16_t kind = KindOf(2, "1");
    // The last argument marks the marker as placed by the dice. The place it returns is what the
    // roll then sends.
    const std::optional<MarkerPlace> place = table.PlaceImageMarker(kind, 1, 450, 300, true);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(GraphMarkers[1].dicePlaced, kTrue);
    // The roll's send comes first, and then the marker's creation at the returned place.
    table.DiceRolled(2, "Token", kind, 1, place);
    EXPECT_THAT(log.sent, ElementsAre("SendDiceRoll 2 Token " + std::to_string(kind),
                                      "SendGraphMarkerNew " + std::to_string(kind) + " 1 " +
                                          std::to_string(place->left) + " " + std::to_string(place->top)));
    // Pressing a marker the dice placed starts their cascade again.
    DiceMarkerCascade = 4;
    // Pressing a dice-placed marker resets the cascade from 4 to 0.
    markers().mrk_MouseDown(0, 1, 3, 3);
    markers().mrk_MouseUp(0);
    EXPECT_EQ(DiceMarkerCascade, 0);
}

// The other side makes a new image marker at the place it was sent, as AddGraphMarker takes a
// place: its control must lie where the sender's does, whether the picker or a roll made it.
TEST_F(MarkersTest, ANewImageMarkerMadeAtThePlaceItsSenderSendsLiesWhereTheSendersDoes) {
    ASSERT_TRUE(Start());
    const std::int16_t kind = KindOf(1, "1");
    // The same kind is placed twice, once through the picker and once by a roll, and each send is
    // then replayed as the receiving table would replay it.
    const std::vector<std::pair<const char*, std::function<void()>>> makers = {
        {"picked in the middle of the window",
         [&] {
             FillMarkerList(table, 1);
             std::int16_t id = kind;
             (&table.Markers->Picker())->markerBar().ImageSelected(id);
         }},
        {"placed by a roll",
         [&] { table.DiceRolled(1, "Shield", kind, 1, table.PlaceImageMarker(kind, 1, 450, 300, false)); }},
    };
    for (const auto& [how, make] : makers) {
        SendLog log;
        make();
        // The marker just made is record n, drawn by control n - 1.
        const std::int16_t n = GraphMarkerCount;
        ASSERT_FALSE(log.sent.empty()) << how;
        std::istringstream fields(log.sent.back());
        std::string word;
        int sentKind = 0, owner = 0;
        double left = 0, top = 0;
        // The place is read as a fraction and rounded, because the receiving side handles it in
        // whole twips.
        fields >> word >> sentKind >> owner >> left >> top;
        ASSERT_EQ(word, "SendGraphMarkerNew") << how;
        // What the other side's handler runs, with the place in its twips.
        const std::int16_t copy = AddGraphMarker(
            static_cast<std::int16_t>(sentKind), static_cast<std::int16_t>(owner),
            static_cast<std::int16_t>(std::lround(left)), static_cast<std::int16_t>(std::lround(top)), false);
        // The copy takes the next record, n + 1, and must land on exactly the same left and top as
        // the original control.
        ASSERT_EQ(copy, n + 1) << how;
        EXPECT_EQ(table.mrk(copy - 1)->Surface().Left(), table.mrk(n - 1)->Surface().Left()) << how;
        EXPECT_EQ(table.mrk(copy - 1)->Surface().Top(), table.mrk(n - 1)->Surface().Top()) << how;
    }
}

TEST_F(MarkersTest, MarkersPickedAgainLieACascadeStepBesideTheOnesBeforeWhereThePlayerSeesThem) {
    ASSERT_TRUE(Start());
    // The window is shown, because each placement is checked against the part of the table the
    // player can see.
    table.Window().Show();
    const std::int16_t kind = KindOf(1, "1");
    FillMarkerList(table, 1);
    SendLog log;
    std::vector<platform::TwipRect> placed;
    for (int k = 0; k < 3; ++k) {
        std::int16_t id = kind;
        (&table.Markers->Picker())->markerBar().ImageSelected(id);
        ASSERT_EQ(GraphMarkerCount, k + 1);
        const controls::TranspImg& marker = *table.mrk(k);
        placed.push_back(MainForm::PictureRectOf(marker));
        // Seen: in the table's visible part and clear of the picker.
        EXPECT_EQ(table.PlaceInView(placed.back()), placed.back()) << k;
        std::istringstream fields(log.sent.back());
        std::string word;
        int sentKind = 0, owner = 0;
        double left = 0, top = 0;
        fields >> word >> sentKind >> owner >> left >> top;
        // The sent place matches the picture's corner within one twip, so the other side builds it
        // at the same spot.
        EXPECT_NEAR(left, placed.back().left, 1) << "the other side is told where it lies";
        EXPECT_NEAR(top, placed.back().top, 1);
    }
    for (int k = 1; k < 3; ++k) {
        // Each new pick moves at least 90 twips from the one before along one axis at least, and
        // never returns to the first pick's left.
        EXPECT_GE(std::max(std::abs(placed[k].left - placed[k - 1].left),
                           std::abs(placed[k].top - placed[k - 1].top)),
                  90)
            << "marker " << k << " lies where the one before lies";
        EXPECT_NE(placed[k].left, placed[0].left);
    }
}

TEST_F(MarkersTest, TheBundledBoardGameSetsItsDefaultMarkersAndPickerUpWithoutAMessage) {
    // The bundled games are copied into the game folder, and the seat is set before the game is
    // set up.
    fixture.Folder().CopyIn(KARVEL_GAMES, "");
    MessageRecorder messages;
    Game.CurrentPlayer = 1;
    ASSERT_TRUE(SetUpNewGame(table, fixture.Folder().Path() + "\\Spice Harbour.game"));
    // The counter at 5 means its four default numerical markers took indexes 0 to 3.
    EXPECT_EQ(NextNumMarker, 5);
    EXPECT_EQ(NumCaption(0), "Gold: 10");
    EXPECT_EQ(NumCaption(3), "Round: 1");
    ASSERT_EQ(GraphMarkerCount, 5);
    EXPECT_EQ(GraphMarkers[1].owner, 1);
    EXPECT_EQ(GraphMarkers[3].owner, 3);
    // The set-up gives seat-bound kinds their seat, while a kind from a group gets owner 0.
    EXPECT_EQ(GraphMarkers[4].owner, 0) << "a group's kind placed by the set-up belongs to nobody";
    EXPECT_EQ(markers().IncreaseMax.Caption(), "Increase by 5");
    FillMarkerList(table, 1);
    controls::zBar& bar = (&table.Markers->Picker())->markerBar();
    std::vector<std::string> captions;
    for (int g = 1; g <= bar.GroupCount(); ++g)
        captions.push_back(bar.GroupButton(g).caption());
    // For seat 1 the picker shows the seat's kinds, the game's two groups and the global dice.
    EXPECT_THAT(captions, ElementsAre("Player", "Cargo", "Sea and weather", "Dices"));
    EXPECT_THAT(messages.Messages(), IsEmpty());
}

TEST_F(MarkersTest, TheTableButtonsMakeADefaultNumericalMarkerAndOpenThePicker) {
    ASSERT_TRUE(Start());
    int hidden = 0;
    // Counts each time the table hides its marker list. Both buttons below do it, hence the
    // expected 2.
    table.Others.hideMarkerList = [&] { ++hidden; };
    // The button's marker has the default caption "1" and is shown at once.
    table.addNumMarker.Click();
    ASSERT_NE(table.markerNum(0), nullptr);
    EXPECT_TRUE(table.markerNum(0)->Surface().Visible());
    EXPECT_EQ(NumCaption(0), "1");
    table.addGraphMakerBtn.Click();
    ASSERT_NE((&table.Markers->Picker()), nullptr);
    EXPECT_TRUE((&table.Markers->Picker())->Window().Visible());
    EXPECT_EQ(hidden, 2);
    // Closing the table takes its markers and the picker with it.
    table.Window().Show();
    // Unloading the table hides the picker and the markers, and marks index 0 as no longer in use.
    table.Window().Unload();
    EXPECT_FALSE((&table.Markers->Picker())->Window().Visible());
    EXPECT_FALSE(table.markerNum(0)->Surface().Visible());
    EXPECT_EQ(NumMarkerInUse[0], kFalse);
}
