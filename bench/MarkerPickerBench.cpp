// Filling the marker picker's side bar with 300 items (six groups of 50 card pictures with their
// captions, half of them with a key colour) against what it cannot do without: loading the same
// pictures and drawing them with their captions into pictures already at their full size; the two
// take turns within every iteration (see TimeInTurns).
#include "BenchSupport.h"
#include "controls/zBar.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"

#include <string>
#include <vector>

namespace {

// Six groups of fifty make the 300 items; both sides number an item g * kPerGroup + k, so item 57
// is the eighth of group 2 in either.
constexpr int kGroups = 6;
constexpr int kPerGroup = 50;
constexpr int kBarWidth = 160;
constexpr platform::Colour kGrey = platform::MakeColour(128, 128, 128);
// The key colour is handed only to even items, which are half of the 300.
constexpr platform::Colour kKey = platform::MakeColour(255, 255, 255);

// Filled in main before any benchmark runs; FileOf reuses the files in a cycle, so with 40 files
// item 45 gets the sixth one.
std::vector<std::string> g_files;

std::string FileOf(int item) {
    return g_files[static_cast<std::size_t>(item) % g_files.size()];
}

// The bar lives in its own scope, so taking it down again is timed along with filling it.
void FillPicker() {
    {
        controls::zBar bar;
        bar.Surface().SetSizePixels(kBarWidth, 600);
        for (int g = 0; g < kGroups; ++g) {
            bar.AddGroup("Group " + std::to_string(g + 1));
            for (int k = 0; k < kPerGroup; ++k) {
                const int item = g * kPerGroup + k;
                bar.AddImage(static_cast<std::int16_t>(item + 1), FileOf(item),
                             "Marker " + std::to_string(item), item % 2 == 0, kKey);
            }
        }
        // Reading a row of the selected group's drawing keeps the filling from being optimised
        // away.
        bar.SelectGroup(1);
        benchmark::DoNotOptimize(bar.GroupPicture(1).Drawing().Row(0));
    }
}

void DrawIntoFullSizePictures() {
    const platform::FontSpec font = platform::SpecOf(platform::Font{"Arial", 8.25, false});
    {
        std::vector<platform::Picture> groups;
        for (int g = 0; g < kGroups; ++g) {
            // The heights are summed before drawing so each group's picture is made once, already
            // at full size: with faces 96 pixels high, 4 + 50 * (96 + 4 + 13 + 5) = 5904.
            int height = 4;
            for (int k = 0; k < kPerGroup; ++k)
                height += platform::Picture::LoadShared(FileOf(g * kPerGroup + k))->Height() + 4 + 13 + 5;
            platform::Picture picture(kBarWidth - 6, height, kGrey);
            int y = 4;
            for (int k = 0; k < kPerGroup; ++k) {
                const int item = g * kPerGroup + k;
                const platform::Picture face = *platform::Picture::LoadShared(FileOf(item));
                // Each face is centred across the picture, and its caption below it.
                const int x = (picture.Width() - face.Width()) / 2;
                // Even items go through the colour-keyed copy, as the bar was given them with the
                // key colour.
                if (item % 2 == 0)
                    picture.CopyColourKey(x, y, face.Width(), face.Height(), face, 0, 0, kKey);
                else
                    picture.Copy(x, y, face.Width(), face.Height(), face, 0, 0);
                const std::string caption = "Marker " + std::to_string(item);
                const platform::TextSize size = platform::MeasureText(font, caption);
                picture.DrawText((picture.Width() - size.width) / 2, y + face.Height() + 4, caption, font,
                                 platform::MakeColour(255, 255, 255));
                y += face.Height() + 4 + size.height + 5;
            }
            groups.push_back(std::move(picture));
        }
        benchmark::DoNotOptimize(groups.front().Row(0));
    }
}

// The picker and its baseline in turns.
void FillPickerInTurns(benchmark::State& state) {
    // The picker and the baseline take turns within each iteration, so both meet the same state of
    // the machine.
    benchsupport::TimeInTurns(state, FillPicker, DrawIntoFullSizePictures);
}
BENCHMARK(FillPickerInTurns);

} // namespace

int main(int argc, char** argv) {
    benchsupport::OffscreenTable table(argc, argv, 100, 100);
    benchsupport::MessageLog log;
    benchsupport::TempFolder folder;
    // The bundled card files are copied into the temporary folder and given to FileOf as full
    // paths.
    for (const std::string& path : benchsupport::CopyBundledCards(folder))
        g_files.push_back(folder.Path().string() + "\\" + path);
    benchsupport::Initialize(argc, argv, 5);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<benchsupport::Ratio> ratios;
    benchsupport::AddTurnsRatio(ratios, reporter,
                                "fill the picker with 300 items / draw them into full-size pictures",
                                "FillPickerInTurns", 2.0);
    return benchsupport::Finish(ratios, reporter, log);
}
