// The card image control's tests share a program folder with a few card pictures, a recorder of
// the messages the control raises, and the way the table window readies a control for a card.
#pragma once

#include "TestSupport.h"
#include "controls/TestImages.h"

#include "controls/TranspImg.h"
#include "platform/Picture.h"
#include "state/TableState.h"

#include <gtest/gtest.h>

namespace transpimgtest {

inline constexpr platform::Colour kMagenta = platform::MakeColour(255, 0, 255);
inline constexpr platform::Colour kCyan = platform::MakeColour(0, 255, 255);

class TranspImgTest : public ::testing::Test {
  protected:
    testsupport::TempProgramFolder folder;
    testsupport::MessageRecorder messages;
    platform::Picture card = testimages::AsymmetricCard(71, 96);

    void SetUp() override {
        folder.Write("cards/card.bmp", testimages::BmpOf(card));
        folder.Write("cards/square.bmp", testimages::BmpOf(testimages::AsymmetricCard(100, 100)));
        folder.Write("cards/even.bmp", testimages::BmpOf(testimages::AsymmetricCard(40, 30)));
        folder.Write("cards/dot.bmp",
                     testimages::BmpOf(platform::Picture(1, 1, platform::MakeColour(9, 9, 9))));
        folder.Write("cards/bad.bmp", "BM this header promises a bitmap and holds none");
        SelectionColour = static_cast<std::int32_t>(kCyan);
    }

    // A control brought to a card's look as the table window does it.
    static void Prepare(controls::TranspImg& img) {
        img.reset();
        img.MaskColor(kMagenta);
    }
};

} // namespace transpimgtest
