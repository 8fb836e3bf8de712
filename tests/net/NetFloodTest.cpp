// A peer that sends faster than this side runs its commands, or that reads nothing of what this side
// sends: what waits on either side stays bounded, the window's loop keeps turning, and the player
// is told.
#include "DirectPlaySupport.h"

#include "net/NetSocket.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "platform/Socket.h"
#include "platform/Timer.h"
#include "state/TableState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;
using testing::StartsWith;

using directplay::FreePort;
using directplay::PumpUntil;

namespace {

using Clock = std::chrono::steady_clock;

void BusyFor(std::chrono::microseconds time) {
    const auto until = Clock::now() + time;
    while (Clock::now() < until) {
    }
}

// The other side on a plain socket of the test's own: it sends from a thread of its own as fast as
// the link takes the bytes, and reads nothing.
class FloodPeer {
  public:
    // A small receive buffer holds little of what this side sends before it waits in this side.
    explicit FloodPeer(int receiveBuffer = 0) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(NetPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~FloodPeer() {
        shutdown(fd_, SHUT_RDWR);
        if (sender_.joinable()) sender_.join();
        close(fd_);
    }
    FloodPeer(const FloodPeer&) = delete;
    FloodPeer& operator=(const FloodPeer&) = delete;

    bool Connected() const { return connected_; }
    void StartSending(std::string bytes) {
        sender_ = std::thread([this, bytes = std::move(bytes)] {
            for (std::size_t at = 0; at < bytes.size();) {
                const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
                sent_ = at;
            }
            done_ = true;
        });
    }
    // The bytes the link took so far, and whether the sending ended (all sent, or the connection
    // gone).
    std::size_t Sent() const { return sent_; }
    bool Done() const { return done_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
    std::thread sender_;
    std::atomic<std::size_t> sent_{0};
    std::atomic<bool> done_{false};
};

// The program's socket listening, and a flood peer connected to it.
class NetFloodTest : public testing::Test {
  protected:
    void SetUp() override {
        NetPort = FreePort();
        ASSERT_GT(NetPort, 0);
        previous_ = SetNetCommandHandler([](const NetCommand&) {});
        StartListening();
        peer_ = std::make_unique<FloodPeer>(4096);
        ASSERT_TRUE(peer_->Connected());
        ASSERT_TRUE(PumpUntil([] { return NetSocketState() == platform::Socket::kConnected; }, 10));
    }
    void TearDown() override {
        peer_.reset();
        CloseConnection();
        SetNetCommandHandler(previous_);
        SetReceiveFloodLimit(0);
    }

    testsupport::MessageRecorder messages_;
    std::unique_ptr<FloodPeer> peer_;
    NetCommandHandler previous_;
};

// Commands that arrive far faster than they run: once a megabyte waits to run, reading stops and the
// link holds the sender back; what waited runs, reading goes on, and every command runs once, in
// order. The commands are short: keeping one costs more than its bytes.
TEST_F(NetFloodTest, APeerSendingFasterThanCommandsRunIsHeldBackAndLosesNothing) {
    constexpr int kCommands = 40000;
    std::string flood;
    for (int i = 0; i < kCommands; ++i)
        flood += "M\xA7" + std::to_string(i) + "@#EnD!";
    int next = 0;
    bool inOrder = true;
    std::size_t mostWaiting = 0;
    SetNetCommandHandler([&](const NetCommand& c) {
        inOrder = inOrder && c.fields.size() == 1 && c.fields[0] == std::to_string(next);
        ++next;
        mostWaiting = std::max(mostWaiting, NetReceiveBacklog());
        // Running a command takes a while; the peer sends far faster.
        BusyFor(std::chrono::microseconds(150));
    });
    peer_->StartSending(flood);
    ASSERT_TRUE(PumpUntil([&] { return next == kCommands; }, 120)) << next << " of " << kCommands << " ran";
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(peer_->Done());
    // One read beyond the pause at most: 64 KB and what its messages cost to keep.
    EXPECT_LE(mostWaiting, kReceivePaused + 512 * 1024) << "of " << flood.size() << " bytes sent";
    EXPECT_THAT(messages_.Messages(), testing::IsEmpty());
}

// A flood of chat, empty lines too, far beyond what the chat held back may keep: the oldest lines
// go, the newest are shown, the window's loop keeps turning, and the debug log counts the lines
// dropped instead of writing one line for each.
TEST_F(NetFloodTest, ChatBeyondWhatIsKeptLosesItsOldestLinesWhileTheLoopTurns) {
    testsupport::TempProgramFolder folder;
    platform::SetProgramFolder(folder.Path());
    folder.Write("debug.game", "[GAME]\nplayers=2\ndebug=TRUE\n");
    CurrentGameFile = folder.Path() + "\\debug.game";

    constexpr int kLines = 300000;
    std::string flood;
    for (int i = 0; i < kLines; ++i)
        flood += "CHAT@#EnD!";
    flood += "CHAT\xA7the last line@#EnD!";
    int shown = 0;
    std::string last;
    std::size_t mostWaiting = 0;
    SetNetCommandHandler([&](const NetCommand& c) {
        ++shown;
        last = c.fields.empty() ? "" : c.fields[0];
        mostWaiting = std::max(mostWaiting, NetReceiveBacklog());
        BusyFor(std::chrono::microseconds(20));
    });
    // The loop's turns, while the flood runs.
    platform::Timer ticks;
    ticks.SetInterval(10);
    auto lastTick = Clock::now();
    Clock::duration longestGap{};
    ticks.OnTimer = [&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    };
    ticks.SetEnabled(true);
    peer_->StartSending(flood);
    ASSERT_TRUE(PumpUntil([&] { return last == "the last line"; }, 120)) << shown << " lines shown";
    ticks.SetEnabled(false);

    EXPECT_LT(shown, kLines) << "no line was dropped";
    EXPECT_LE(mostWaiting, kReceivePaused + 4 * 1024 * 1024 + 128 * 1024);
    EXPECT_LT(longestGap, std::chrono::milliseconds(500));
    const std::string log = platform::IsRegularFile("debug.log") ? folder.Read("debug.log") : "";
    std::size_t counted = 0, lines = 0;
    for (std::size_t at = log.find("chat line(s) dropped"); at != std::string::npos;
         at = log.find("chat line(s) dropped", at + 1)) {
        ++lines;
        const std::size_t start = log.rfind("] ", at) + 2;
        counted += std::stoul(log.substr(start, at - start));
    }
    EXPECT_EQ(counted, static_cast<std::size_t>(kLines + 1 - shown)) << "every line dropped is counted";
    EXPECT_LT(lines * 100, counted) << "the drops are logged a line each";
    CurrentGameFile.clear();
    platform::SetProgramFolder("");
}

// Past the flood limit the connection ends at once and the player is told of the flood. (The pause
// keeps a peer below the real limit; a lower one stands in for it here.)
TEST_F(NetFloodTest, PastTheFloodLimitTheConnectionEndsAndThePlayerIsTold) {
    SetReceiveFloodLimit(100 * 1024);
    int ran = 0;
    SetNetCommandHandler([&](const NetCommand&) {
        ++ran;
        BusyFor(std::chrono::microseconds(100));
    });
    std::string flood;
    for (int i = 0; i < 200000; ++i)
        flood += "CMOVE\xA7"
                 "1\xA7"
                 "2\xA7"
                 "3@#EnD!";
    peer_->StartSending(flood);
    ASSERT_TRUE(PumpUntil([&] { return !messages_.Messages().empty(); }, 30));
    EXPECT_THAT(messages_.Messages(), ElementsAre(StartsWith("Your adversary flooded the connection (")));
    EXPECT_EQ(NetSocketState(), platform::Socket::kClosed);
    EXPECT_LT(ran, 200000) << "what waited still ran";
}

// A peer that reads nothing: once megabytes wait and nothing leaves, the player is told that the
// other side no longer reads, once; past the limit of what may wait the connection ends with a
// message.
TEST_F(NetFloodTest, APeerThatReadsNothingIsToldAndPastTheLimitCut) {
    const std::string line = "CHAT\xA7" + std::string(60 * 1024, 'x');
    // Far more than the link holds, however large the system makes its buffers.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(SendNetData(line));
    ASSERT_TRUE(PumpUntil([&] { return !messages_.Messages().empty(); }, 30));
    EXPECT_THAT(messages_.Messages(),
                ElementsAre(StartsWith("Your adversary no longer reads what this side sends (")));
    EXPECT_EQ(NetSocketState(), platform::Socket::kConnected) << "told, the connection stays";

    const std::string big = "CHAT\xA7" + std::string(16 * 1024 * 1024, 'y');
    int sends = 0;
    while (sends < 20 && SendNetData(big))
        ++sends;
    EXPECT_LE(sends, static_cast<int>(kMaxUnsent / big.size()) + 1);
    EXPECT_EQ(NetSocketState(), platform::Socket::kClosed);
    ASSERT_TRUE(PumpUntil([&] { return messages_.Messages().size() == 2; }, 10));
    EXPECT_THAT(messages_.Messages()[1], StartsWith("Your adversary read nothing of the last "));
}

} // namespace
