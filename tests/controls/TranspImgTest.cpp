// The card image control: its square frame, turns, zoom, selection halo, grey look and mask
// colour.
#include "TranspImgFixture.h"

#include "common/FaultMessages.h"
#include "controls/ImageInfo.h"
#include "controls/TranspImg.h"
#include "platform/ControlSurface.h"
#include "state/TableState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using controls::TranspImg;
using platform::Colour;
using platform::MakeColour;
using platform::Picture;
using testimages::CountColour;
using transpimgtest::kCyan;
using transpimgtest::kMagenta;
using transpimgtest::TranspImgTest;

// The frame is a square wider than either side of the file, and the picture sits in it with
// margins of (side - width) / 2 and (side - height) / 2: for the 71 x 96 card that is (131 - 71) /
// 2 = 30 across and (131 - 96) / 2 = 17.5 down, which lands on row 18.
TEST_F(TranspImgTest, SquareFrameHoldsThePictureInItsMiddle) {
    struct Case {
        const char* file;
        int w, h, side, x, y;
    } cases[] = {{"cards/card.bmp", 71, 96, 131, 30, 18}, {"cards/square.bmp", 100, 100, 153, 27, 27}};
    for (const auto& c : cases) {
        TranspImg img;
        Prepare(img);
        img.loadNewPicture(c.file);
        EXPECT_EQ(img.Surface().ScaleWidth(), c.side) << c.file;
        EXPECT_EQ(img.Surface().ScaleHeight(), c.side) << c.file;
        // Width is in the surface's outer units, 15 to each pixel, so a 131-pixel frame is 1965
        // units wide.
        EXPECT_EQ(img.Surface().Width(), c.side * 15);
        Picture face = *Picture::Load(c.file);
        Picture inFrame(c.w, c.h);
        // Copies the picture-sized block at the expected offset out of the frame, so that a
        // one-pixel shift in either direction fails the comparison with the file.
        inFrame.Copy(0, 0, c.w, c.h, img.hdc(), c.x, c.y);
        EXPECT_TRUE(inFrame.SamePixels(face)) << c.file;
        // The pixels just left of the picture's top-left corner and just past its bottom-right
        // corner must be the mask colour set by Prepare, so the margins are see-through.
        EXPECT_EQ(img.hdc().GetPixel(c.x - 1, c.y), kMagenta);
        EXPECT_EQ(img.hdc().GetPixel(c.x + c.w, c.y + c.h), kMagenta);
        // The picture the control hands out is the same square frame that it draws, margins
        // included.
        EXPECT_TRUE(img.GetPicture().SamePixels(img.hdc()));
        EXPECT_EQ(img.GetPictureName(), c.file);
    }
}

// Origins and real sizes are in outer units of 15 to the pixel, and they come from the file and
// the frame rather than from the current turn or zoom.
TEST_F(TranspImgTest, OriginsAndRealSizesUseTheFilesOwnSize) {
    TranspImg img;
    Prepare(img);
    EXPECT_EQ(img.GetOriginLeft(), 0) << "no file yet";
    EXPECT_EQ(img.GetOriginTop(), 0);
    img.loadNewPicture("cards/card.bmp");
    // 30 pixels of left margin times 15 gives 450.
    EXPECT_EQ(img.GetOriginLeft(), 450);
    EXPECT_EQ(img.GetOriginTop(), 262); // 17.5 pixels: half to even
    // 71 x 15 = 1065 and 96 x 15 = 1440.
    EXPECT_EQ(img.GetRealWidth(), 1065);
    EXPECT_EQ(img.GetRealHeight(), 1440);
    img.rotation(90);
    img.zoom(150);
    EXPECT_EQ(img.GetRealWidth(), 1065) << "turned and zoomed, the file's size stays";
    img.SetPosition(100, 50);
    img.zoom(100);
    img.rotation(0);
    // With turn and zoom back at their defaults, the point given names where the picture's own
    // top-left pixel goes, so the frame is moved back by its 30 x 18 margin: (100 - 30) x 15 =
    // 1050 across and (50 - 18) x 15 = 480 down.
    img.SetPosition(100, 50);
    EXPECT_EQ(img.Surface().Left(), (100 - 30) * 15);
    EXPECT_EQ(img.Surface().Top(), (50 - 18) * 15);
}

TEST_F(TranspImgTest, QuarterTurnsAreExactAndTurnClockwise) {
    for (const char* file : {"cards/card.bmp", "cards/even.bmp"}) {
        TranspImg img;
        Prepare(img);
        img.loadNewPicture(file);
        // An unturned snapshot. Every angle is checked against it, so each rotation call turns
        // from the unturned frame and does not add to the turn before it.
        const Picture frame = img.hdc();
        const int n = frame.Width();
        for (int q = 1; q <= 3; ++q) {
            img.rotation(static_cast<std::int16_t>(90 * q));
            ASSERT_EQ(img.hdc().Width(), n);
            ASSERT_EQ(img.hdc().Height(), n);
            int wrong = 0;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    int sx = x, sy = y;
                    // A clockwise quarter turn fills (x, y) from (y, n - 1 - x): the new top-left
                    // pixel (0, 0) comes from (0, n - 1), the old bottom-left.
                    if (q == 1) sx = y, sy = n - 1 - x;
                    if (q == 2) sx = n - 1 - x, sy = n - 1 - y;
                    if (q == 3) sx = n - 1 - y, sy = x;
                    wrong += img.hdc().GetPixel(x, y) != frame.GetPixel(sx, sy);
                }
            EXPECT_EQ(wrong, 0) << file << " by " << 90 * q;
        }
    }
    // At 90 degrees the card's red top edge is its right edge.
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.rotation(90);
    // Row 18, the card's top edge in the 131-pixel frame, becomes column 130 - 18 = 112, and
    // column 113 is already margin.
    EXPECT_EQ(img.hdc().GetPixel(130 - 18, 60), MakeColour(255, 0, 0));
    EXPECT_EQ(img.hdc().GetPixel(130 - 18 + 1, 60), kMagenta);
    EXPECT_EQ(img.rotation(), 90);
}

// Each negative or over-full angle must draw the same pixels as its equivalent in 0 to 359, for
// both an odd and an even frame size. Even -45 must match 315, so angles that are not quarter
// turns follow the same rule.
TEST_F(TranspImgTest, TurnsToTheLeftAndPastAFullTurnMatchTheirTurnsToTheRight) {
    // even.bmp has an even frame (62 pixels), where the centre needs the angle's correction.
    struct Case {
        std::int16_t angle, same;
    } cases[] = {{-90, 270}, {-180, 180}, {-270, 90},  {-360, 0},
                 {450, 90},  {720, 0},    {-450, 270}, {-45, 315}};
    for (const char* file : {"cards/even.bmp", "cards/card.bmp"})
        for (const auto& c : cases) {
            TranspImg expected, img;
            Prepare(expected);
            Prepare(img);
            expected.loadNewPicture(file);
            img.loadNewPicture(file);
            expected.rotation(c.same);
            img.rotation(c.angle);
            EXPECT_TRUE(img.hdc().SamePixels(expected.hdc())) << file << " " << c.angle << " as " << c.same;
            // Only the drawing uses the equivalent angle; the property returns -90 and not 270.
            EXPECT_EQ(img.rotation(), c.angle) << "the angle is kept as given";
        }
}

// With the second argument true, the load keeps the card at its own 71 x 96 size with no margins.
// Turning to 0 then rebuilds the 131-pixel square frame with the card at 30, 18.
TEST_F(TranspImgTest, TurningBackToNoughtReloadsTheSquareFrame) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp", true);
    EXPECT_EQ(img.Surface().ScaleWidth(), 71);
    EXPECT_TRUE(img.hdc().SamePixels(card));
    img.rotation(0);
    EXPECT_EQ(img.Surface().ScaleWidth(), 131);
    EXPECT_EQ(img.hdc().GetPixel(30, 18), card.GetPixel(0, 0));
}

// With the third argument also true, the card is stretched to the control's 142 x 192, twice its
// size. Each file pixel then covers a 2 x 2 block, so (11, 17) falls in the block of (5, 8).
TEST_F(TranspImgTest, FitStretchesThePictureToTheControlsSize) {
    TranspImg img;
    Prepare(img);
    img.Surface().SetSizePixels(142, 192);
    img.loadNewPicture("cards/card.bmp", true, true);
    EXPECT_EQ(img.Surface().ScaleWidth(), 142);
    EXPECT_EQ(img.hdc().GetPixel(0, 0), card.GetPixel(0, 0));
    EXPECT_EQ(img.hdc().GetPixel(141, 191), card.GetPixel(70, 95));
    EXPECT_EQ(img.hdc().GetPixel(11, 17), card.GetPixel(5, 8));
}

// Each zoom scales the current frame, so the percentages multiply: 131 x 1.5 = 196.5 is kept as
// 196, and 196 x 1.5 = 294. Zoom 100 goes back to the file's natural 71 x 96 unturned, although
// the stored angle stays 90.
TEST_F(TranspImgTest, ZoomCompoundsAndHundredReloadsTheNaturalPicture) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.rotation(90);
    img.zoom(150);
    EXPECT_EQ(img.Surface().ScaleWidth(), 196); // 196.5 to even
    img.zoom(150);
    EXPECT_EQ(img.Surface().ScaleWidth(), 294); // 225 % of 131, through the rounded 196
    // The picture the control hands out follows the zoomed drawing.
    EXPECT_EQ(img.hdc().GetPixel(147, 147), img.GetPicture().GetPixel(147, 147));
    img.zoom(100);
    EXPECT_EQ(img.Surface().ScaleWidth(), 71);
    EXPECT_EQ(img.Surface().ScaleHeight(), 96);
    EXPECT_TRUE(img.hdc().SamePixels(card)) << "natural and unturned";
    EXPECT_EQ(img.rotation(), 90);
}

// A zoom of zero or below is ignored and the property stays 100. A huge zoom is cut down so that
// the surface stays within one percent under the picture size limit.
TEST_F(TranspImgTest, ZoomBelowOneChangesNothingAndNoSurfaceOutgrowsTheLimit) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    const Picture before = img.hdc();
    for (std::int16_t z : {0, -50}) {
        img.zoom(z);
        EXPECT_EQ(img.zoom(), 100);
        EXPECT_TRUE(img.hdc().SamePixels(before));
    }
    // 300 times a 131-pixel frame would be 1.5 billion pixels: the zoom stops at the limit.
    img.zoom(30000);
    const auto pixels = [](int w, int h) { return static_cast<std::int64_t>(w) * h; };
    // The width and height are multiplied as 64-bit values, since the product can pass the 32-bit
    // range.
    EXPECT_LE(pixels(img.Surface().ScaleWidth(), img.Surface().ScaleHeight()), Picture::kMaxPixels);
    EXPECT_GE(pixels(img.Surface().ScaleWidth(), img.Surface().ScaleHeight()),
              Picture::kMaxPixels * 99 / 100);
    EXPECT_EQ(img.hdc().Width(), img.Surface().ScaleWidth());
}

// Three cards loaded from one file at one zoom must hold the same pixel buffer, not three copies.
// A turn gives a card its own buffer, while a halo is drawn on the surface around the shared look.
TEST_F(TranspImgTest, CardsThatShowOneLookAtOneZoomShareItsPixelsUntilOneDrawsOnItsOwn) {
    std::vector<std::unique_ptr<TranspImg>> cards;
    for (int k = 0; k < 3; ++k) {
        cards.push_back(std::make_unique<TranspImg>());
        Prepare(*cards.back());
        cards.back()->loadNewPicture("cards/card.bmp");
        cards.back()->zoom(200);
    }
    TranspImg& a = *cards[0];
    TranspImg& b = *cards[1];
    TranspImg& c = *cards[2];
    // 131 x 2 = 262.
    EXPECT_EQ(a.Surface().ScaleWidth(), 262);
    EXPECT_TRUE(a.hdc().SamePixels(b.hdc()));
    EXPECT_EQ(a.hdc().Bits(), b.hdc().Bits()) << "one zoomed look, not one per card";
    // A turn, a halo or another zoom of one card leaves the others as they were.
    const Picture shared = b.hdc();
    a.rotation(90);
    c.selected(true);
    EXPECT_TRUE(b.hdc().SamePixels(shared));
    EXPECT_NE(a.hdc().Bits(), b.hdc().Bits());
    EXPECT_EQ(c.hdc().Bits(), b.hdc().Bits()) << "the halo is painted round the shared look";
    // The halo adds 5 pixels to the surface (262 + 5) while the card's pixels stay shared with b.
    EXPECT_EQ(c.Surface().ScaleWidth(), 267);
    EXPECT_EQ(b.Surface().ScaleWidth(), 262);
    b.zoom(100);
    EXPECT_EQ(b.Surface().ScaleWidth(), 71);
}

// A zoom set before any file is stored and applied by the next load: 131 x 2 = 262.
TEST_F(TranspImgTest, ZoomIsKeptForTheNextLoad) {
    TranspImg img;
    Prepare(img);
    img.zoom(200);
    EXPECT_EQ(img.zoom(), 200);
    img.loadNewPicture("cards/card.bmp");
    EXPECT_EQ(img.Surface().ScaleWidth(), 262);
}

// Selecting grows the surface from 131 to 136 while the picture keeps its place at 30, 18. The
// halo is a thin band hugging the card's outline: cyan at columns 29 and 101 to 102 and rows 17
// and 114, with mask colour again from columns 27 and 104 and row 14 outward.
TEST_F(TranspImgTest, SelectionHaloGrowsByFivePixelsInTheSelectionColour) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.selected(true);
    EXPECT_TRUE(img.selected());
    const Picture d = img.Surface().Grab();
    ASSERT_EQ(img.Surface().ScaleWidth(), 136);
    ASSERT_EQ(img.Surface().ScaleHeight(), 136);
    EXPECT_EQ(d.GetPixel(30, 18), card.GetPixel(0, 0)) << "the picture stays in place";
    EXPECT_EQ(d.GetPixel(100, 113), card.GetPixel(70, 95));
    for (auto [x, y] : {std::pair{29, 60}, {101, 60}, {102, 60}, {60, 17}, {60, 114}})
        EXPECT_EQ(d.GetPixel(x, y), kCyan) << x << "," << y;
    for (auto [x, y] : {std::pair{27, 60}, {104, 60}, {60, 14}, {133, 133}, {0, 0}})
        EXPECT_EQ(d.GetPixel(x, y), kMagenta) << x << "," << y;
    // Only non-mask pixels take the mouse, and the halo counts as picture for this.
    EXPECT_FALSE(img.Surface().ShowsPixel(133, 133));
    EXPECT_TRUE(img.Surface().ShowsPixel(29, 60)) << "the halo takes clicks like the picture";

    // A second select paints another halo and adds 5 more pixels.
    img.selected(true);
    EXPECT_EQ(img.Surface().ScaleWidth(), 141) << "a second halo round the first";
    img.selected(false);
    // One deselect takes the surface from 141 back to 131, removing both halos at once.
    EXPECT_EQ(img.Surface().ScaleWidth(), 131);
    EXPECT_EQ(testimages::CountColour(img.Surface().Grab(), kCyan), 0);
    img.selected(false);
    EXPECT_EQ(img.Surface().ScaleWidth(), 131) << "nothing to remove";
}

// After a turn or a zoom the halo is drawn again around the new look: 262 + 5 = 267 at zoom 200. A
// 1 x 1 control at natural size gets no halo and keeps its single pixel.
TEST_F(TranspImgTest, HaloSurvivesTurnsAndSkipsTinyControls) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.selected(true);
    img.rotation(270);
    EXPECT_EQ(img.Surface().ScaleWidth(), 136);
    EXPECT_GT(testimages::CountColour(img.Surface().Grab(), kCyan), 100);
    img.zoom(200);
    EXPECT_EQ(img.Surface().ScaleWidth(), 267) << "the halo goes round the zoomed card";
    EXPECT_GT(testimages::CountColour(img.Surface().Grab(), kCyan), 200);

    TranspImg tiny;
    Prepare(tiny);
    tiny.loadNewPicture("cards/dot.bmp", true);
    tiny.selected(true);
    EXPECT_EQ(tiny.Surface().ScaleWidth(), 1);
    EXPECT_EQ(tiny.hdc().GetPixel(0, 0), MakeColour(9, 9, 9));
}

// Greying changes the drawing only. Mask pixels stay the mask colour, so the count of mask pixels
// is unchanged, and the picture handed out keeps its colours. Clearing the flag does not redraw;
// the next turn draws from the colour picture again.
TEST_F(TranspImgTest, GreyIsShownButNotTakenAsThePicture) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.GreyScale(true);
    int colourful = 0;
    for (int y = 0; y < 131; ++y)
        for (int x = 0; x < 131; ++x) {
            Colour c = img.hdc().GetPixel(x, y);
            if (c != kMagenta)
                colourful +=
                    platform::RedOf(c) != platform::GreenOf(c) || platform::GreenOf(c) != platform::BlueOf(c);
        }
    EXPECT_EQ(colourful, 0);
    EXPECT_EQ(testimages::CountColour(img.hdc(), kMagenta),
              testimages::CountColour(img.GetPicture(), kMagenta));
    EXPECT_EQ(img.GetPicture().GetPixel(30, 18), card.GetPixel(0, 0));
    img.GreyScale(false);
    EXPECT_NE(img.hdc().GetPixel(30, 18), card.GetPixel(0, 0)) << "nothing is redrawn";
    img.rotation(180);
    EXPECT_GT(testimages::CountColour(img.hdc(), MakeColour(255, 0, 0)), 0)
        << "the next turn draws in colour";
}

// A missing file and a file that is not a picture each raise one message and leave the frame, name
// and angle as they were.
TEST_F(TranspImgTest, LoadFailuresChangeNothing) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.rotation(90);
    const Picture before = img.hdc();
    img.loadNewPicture("cards/none.bmp");
    img.loadNewPicture("cards/bad.bmp");
    EXPECT_EQ(messages.Messages(),
              (std::vector<std::string>{"File cards/none.bmp not found",
                                        "File cards/bad.bmp cannot be shown as a picture"}));
    EXPECT_TRUE(img.hdc().SamePixels(before));
    EXPECT_EQ(img.GetPictureName(), "cards/card.bmp");
    EXPECT_EQ(img.rotation(), 90);

    // An empty name clears the picture but keeps the surface size and the last good name.
    img.loadNewPicture("");
    EXPECT_TRUE(img.GetPicture().IsEmpty()) << "an empty name blanks the picture";
    EXPECT_EQ(img.Surface().ScaleWidth(), 131);
    EXPECT_EQ(img.GetPictureName(), "cards/card.bmp");
}

// With no file loaded, a turn only stores the angle: nothing is drawn, no message is raised, and
// the surface stays 0 wide. The next load then draws unturned even though 90 is stored.
TEST_F(TranspImgTest, TurningWithoutAFileStoresTheAngleOnly) {
    TranspImg img;
    Prepare(img);
    img.rotation(90);
    EXPECT_EQ(img.rotation(), 90);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(img.Surface().ScaleWidth(), 0);
    img.loadNewPicture("cards/card.bmp");
    EXPECT_EQ(img.hdc().GetPixel(30, 18), card.GetPixel(0, 0)) << "a load draws unturned";
}

// Reset restores the properties (name, zoom, angle, selection, origin, opaque style) but keeps the
// drawn pixels and the mask colour set before it.
TEST_F(TranspImgTest, ResetChangesNoPixel) {
    TranspImg img;
    Prepare(img);
    img.loadNewPicture("cards/card.bmp");
    img.zoom(150);
    img.selected(true);
    const Picture before = img.hdc();
    img.reset();
    EXPECT_TRUE(img.hdc().SamePixels(before));
    EXPECT_EQ(img.GetPictureName(), "");
    EXPECT_EQ(img.zoom(), 100);
    EXPECT_EQ(img.rotation(), 0);
    EXPECT_FALSE(img.selected());
    EXPECT_EQ(img.BackStyle(), 1);
    EXPECT_EQ(img.MaskColor(), kMagenta);
    EXPECT_EQ(img.GetOriginLeft(), 0);
}

// On an opaque control, setting the mask colour switches it to see-through style and makes the
// mask colour its back colour.
TEST_F(TranspImgTest, MaskColourOnAnOpaqueControlMakesItTransparent) {
    TranspImg img;
    img.reset();
    ASSERT_EQ(img.BackStyle(), 1);
    const Colour green = MakeColour(0, 128, 0);
    img.MaskColor(green);
    EXPECT_EQ(img.BackStyle(), 0);
    EXPECT_EQ(img.Surface().BackColor(), green);
    EXPECT_EQ(img.MaskColor(), green);
}

// A system colour used as mask colour is drawn as its resolved value, yet those pixels still count
// as see-through. The halo, drawn after a 45 degree turn, still traces the card's outline.
TEST_F(TranspImgTest, ASystemColourAsMaskColourIsSeeThroughAsItShows) {
    const Colour buttonFace = platform::kSystemColourFlag | 15;
    TranspImg img;
    img.reset();
    img.MaskColor(buttonFace);
    img.loadNewPicture("cards/card.bmp");
    img.rotation(45);
    img.selected(true);
    EXPECT_EQ(img.hdc().GetPixel(0, 0), platform::ResolveColour(buttonFace));
    EXPECT_FALSE(img.Surface().ShowsPixel(0, 0)) << "the frame's corner";
    EXPECT_TRUE(img.Surface().ShowsPixel(68, 68)) << "the card's middle";
    EXPECT_GT(testimages::CountColour(img.Surface().Grab(), kCyan), 100)
        << "the halo follows the card's outline";
}
