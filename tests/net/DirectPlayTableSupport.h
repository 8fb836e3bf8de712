// The card actions' table (CardActionsSupport.h) in a game of direct play against the test: the
// other side's commands arrive as the connection hands them on, and what this side sends leaves
// through direct play's own outbox and is recorded as it goes on the wire, word and fields.
#pragma once

#include "table/CardActionsSupport.h"

#include "net/MultiplayerMgmt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cardtest {

class DirectPlayTableTest : public CardTableTest {
  protected:
    DirectPlayTableTest();
    ~DirectPlayTableTest() override;

    // Sets a new game up as CardTableTest does, as over a new connection: what does not fit is
    // told afresh.
    bool Start(const std::string& definition, std::int16_t seat = 1);
    // A command of the other side, received.
    static void Receive(const std::string& word, const std::vector<std::string>& fields);

  private:
    TableOutbox* tableOutbox_;
    NetSendHook previousHook_;
};

} // namespace cardtest
