/*
 * Sets up each table test: the constructor resets the shared model, writes one-colour pictures for
 * the back, the discard picture and faces f1 to f12 into the folder's img directory, then opens a
 * RunningGame. The destructor drops that game before resetting the model, so the next test starts
 * from an empty model. Start writes the definition and sets Game.CurrentPlayer before SetUpNewGame
 * reads the file.
 */
#include "TableTestSupport.h"

#include "platform/Picture.h"

#include <filesystem>

namespace tabletest {

TableFixture::TableFixture() {
    Model().Reset();
    for (const char* name : {"back.png", "empty.png"})
        WritePicture(name);
    for (int k = 1; k <= 12; ++k)
        WritePicture("f" + std::to_string(k) + ".png");
    game_ = std::make_unique<RunningGame>();
}

TableFixture::~TableFixture() {
    game_.reset();
    Model().Reset();
}

void TableFixture::WritePicture(const std::string& name, int width, int height) const {
    std::filesystem::create_directories(folder_.Path() + "/img");
    platform::Picture picture(width, height,
                              platform::MakeColour(20 * static_cast<int>(name.size()), 120, 200));
    picture.SaveAsPng(folder_.Path() + "/img/" + name);
}

std::string TableFixture::GameFile() const {
    return folder_.Path() + "\\test.game";
}

bool TableFixture::Start(const std::string& definition, std::int16_t seat) {
    folder_.Write("test.game", definition);
    Game.CurrentPlayer = seat;
    return SetUpNewGame(game_->Table(), GameFile());
}

std::int16_t DealtCardOf(std::int16_t seat) {
    std::int16_t found = 0;
    // The loop does not stop at a match, so the highest-numbered card with a control and that
    // owner wins.
    for (int card = 1; card <= Game.totalCards; ++card)
        if (Cards[card].controlIndex >= 0 && Cards[card].owner == seat)
            found = static_cast<std::int16_t>(card);
    return found;
}

int PictureLeft(const controls::TranspImg& card) {
    return card.Surface().Left() + card.GetOriginLeft();
}

int PictureTop(const controls::TranspImg& card) {
    return card.Surface().Top() + card.GetOriginTop();
}

} // namespace tabletest
