#include "DirectPlayTableSupport.h"

#include "net/NetCommands.h"

namespace cardtest {

// Direct play's outbox takes the recorder's place, and the recorder keeps what it sends instead.
DirectPlayTableTest::DirectPlayTableTest()
    : tableOutbox_(SetTableOutbox(&NetOutbox())),
      previousHook_(
          SetNetSendHook([this](const std::string& command, const std::vector<std::string>& fields) {
              recorder.Record(command, fields);
          })) {}

DirectPlayTableTest::~DirectPlayTableTest() {
    SetNetSendHook(previousHook_);
    SetTableOutbox(tableOutbox_);
}

bool DirectPlayTableTest::Start(const std::string& definition, std::int16_t seat) {
    const bool started = CardTableTest::Start(definition, seat);
    ResetNetNotices();
    return started;
}

void DirectPlayTableTest::Receive(const std::string& word, const std::vector<std::string>& fields) {
    DispatchNetCommand(NetCommand{word, fields});
}

} // namespace cardtest
