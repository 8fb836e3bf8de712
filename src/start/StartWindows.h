// The windows of the program's start, wired as a player meets them: the splash, then the game
// type window, then the game list (or the connection dialog of direct play).
#pragma once

#include "net/ConnectionForm.h"
#include "start/GameTypeForm.h"
#include "start/SplashForm.h"
#include "start/StartForm.h"

#include <string>
#include <vector>

class StartWindows {
  public:
    StartWindows();
    ~StartWindows();
    StartWindows(const StartWindows&) = delete;
    StartWindows& operator=(const StartWindows&) = delete;

    // Opens the splash.
    void Start();

    // Starts the game the program's arguments name, for the first seat, as the game list would
    // once the seat is chosen: a game file beside the program (or a path inside the program
    // folder), with "--design" before it a design session, with "hand" after it that seat's hand
    // shown too. A game that cannot be started says why and the game list opens, as it stays
    // open when the same game is started from it.
    void StartFromCommandLine(const std::vector<std::string>& arguments);

    SplashForm splash;
    GameTypeForm gameType;
    StartForm gameList;
    ConnectionForm connection;
};
