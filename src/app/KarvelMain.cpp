// The table engine's entry point. Without arguments it opens the splash, and the player goes on
// through the game type window and the game list to a game. Given a game file, it starts that game
// for the first seat at once (see StartWindows::StartFromCommandLine). Closing the table brings
// the game list.
#include "platform/Application.h"
#include "services/DebugMgmt.h"
#include "start/StartWindows.h"
#include "state/Helpers.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (std::string reason = platform::MissingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "Karvel cannot start: %s.\n", reason.c_str());
        return 1;
    }
    platform::Application app(argc, argv, "Karvel");
    InstallDebugErrorLogger();
    // Every road to a game deals from here on, direct play's too, which never opens the game
    // list that reseeds the generator.
    SeedRandomFromEntropy();
    StartWindows windows;
    if (argc > 1)
        windows.StartFromCommandLine(platform::ProgramArguments(argc, argv));
    else
        windows.Start();
    return app.Run();
}
