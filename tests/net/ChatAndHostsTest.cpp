// The chat window with its macros and the host list of direct.ini.
#include "DirectPlaySupport.h"

#include "common/Helpers.h"
#include "net/ChatForm.h"
#include "net/ConnectionForm.h"
#include "net/HostListForm.h"
#include "net/NetCommands.h"
#include "platform/Keys.h"
#include "platform/TestDriver.h"
#include "state/TableState.h"
#include "table/TableKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using directplay::Peer;
using directplay::PumpUntil;
using testing::ElementsAre;
using testing::IsEmpty;
namespace keys = platform::keys;
namespace driver = platform::testdriver;

namespace {

// Fixture for the chat tests: folder_ supplies the files path that game paths are built from,
// messages_ collects what the code shows the player, and dialog_ gives the chat form through
// ChatWindow() and its Chat member.
class ChatTest : public testing::Test {
  protected:
    // Each test starts with the dialog shown and the name Ann filled in.
    void SetUp() override {
        dialog_.form.Show();
        dialog_.PlayerName.SetText("Ann");
    }

    directplay::Folder folder_;
    testsupport::MessageRecorder messages_;
    ConnectionForm dialog_;
};

TEST_F(ChatTest, MacrosComeFromTheChatSectionForF1ToF8) {
    // Per these expectations, test.game's chat section gives F1 and F3 a text but not F4, and keys
    // outside F1..F8 (F1 - 1, F1 + 8) give the empty string instead of reading a neighbouring
    // entry.
    const std::string file = folder_.Files().Path() + "\\test.game";
    EXPECT_EQ(ChatMacroText(keys::kF1, file), "Hello");
    EXPECT_EQ(ChatMacroText(keys::kF1 + 2, file), "Good luck");
    EXPECT_EQ(ChatMacroText(keys::kF1 + 3, file), "");
    EXPECT_EQ(ChatMacroText(keys::kF1 + 8, file), "");
    EXPECT_EQ(ChatMacroText(keys::kF1 - 1, file), "");
}

TEST_F(ChatTest, OnlyCtrlAloneWithAnFKeyPutsAMacroIntoTheMessageBox) {
    ChatForm& chat = dialog_.ChatWindow();
    chat.form.Show();
    struct Case {
        int key;
        int shift;
        std::string text;
    };
    // Each case first fills the box with "typed", so an unchanged box shows the key was ignored.
    // Only Ctrl alone with F3 replaces it, and Ctrl+F4, which has no macro, leaves the typed text
    // instead of clearing it.
    const Case cases[] = {
        {keys::kF1 + 2, keys::kCtrl, "Good luck"},
        {keys::kF1 + 8, keys::kCtrl, "typed"},                // Ctrl+F9
        {keys::kF1 + 2, 0, "typed"},                          // F3 alone
        {keys::kF1 + 2, keys::kCtrl | keys::kShift, "typed"}, // Ctrl+Shift+F3
        {keys::kF1 + 3, keys::kCtrl, "typed"},                // no message4
    };
    for (const Case& c : cases) {
        // Labels a failure with the key and shift state of its case.
        SCOPED_TRACE(std::to_string(c.key) + "/" + std::to_string(c.shift));
        chat.MsgText.SetText("typed");
        driver::KeyDown(chat.form, c.key, c.shift);
        EXPECT_EQ(chat.MsgText.Text(), c.text);
    }
}

TEST_F(ChatTest, AReceivedLineOpensTheWindowCutAtTheSeparator) {
    GameMode = kModeDirect;
    ASSERT_FALSE(dialog_.Chat && dialog_.Chat->form.Visible());
    // The raw bytes are parsed into a word and fields, then dispatched as a received command. The
    // window is created and shown, the text is appended after a CRLF with the "*** > " prefix, and
    // the new text is selected.
    DispatchNetCommand(ParseNetMessage("CHAT\xA7hello"));
    ASSERT_TRUE(dialog_.Chat);
    EXPECT_TRUE(dialog_.Chat->form.Visible());
    EXPECT_EQ(dialog_.Chat->MessageLog.Text(), "\r\n*** > hello");
    EXPECT_EQ(dialog_.Chat->MessageLog.SelText(), "hello");

    // A second separator ends the text: only "one" is logged, "two" is dropped, and the selection
    // moves to the newest line.
    DispatchNetCommand(ParseNetMessage("CHAT\xA7one\xA7two"));
    EXPECT_EQ(dialog_.Chat->MessageLog.Text(), "\r\n*** > hello\r\n*** > one");
    EXPECT_EQ(dialog_.Chat->MessageLog.SelText(), "one");
}

TEST_F(ChatTest, ALongLineIsShownCutAndTheConversationKeepsItsNewestLines) {
    GameMode = kModeDirect;
    // The longest line a message may carry: shown cut, with what was left out counted.
    const std::string longest(kMaxNetMessage - 5, 'w');
    DispatchNetCommand(NetCommand{"CHAT", {longest}});
    ChatForm& chat = *dialog_.Chat;
    const std::string shown = std::string(ChatForm::kShownChatLine, 'w') + " [" +
                              std::to_string(longest.size() - ChatForm::kShownChatLine) + " more characters]";
    EXPECT_EQ(chat.MessageLog.Text(), "\r\n*** > " + shown);
    EXPECT_EQ(chat.MessageLog.SelText(), shown);

    // Many lines later the oldest are gone and the newest stay, the last one selected.
    for (int n = 1; n <= 700; ++n)
        DispatchNetCommand(NetCommand{"CHAT", {"line " + std::to_string(n)}});
    const std::string log = chat.MessageLog.Text();
    EXPECT_EQ(log.find('w'), std::string::npos);
    EXPECT_EQ(log.find("*** > line 1\r\n"), std::string::npos);
    EXPECT_NE(log.find("*** > line 700"), std::string::npos);
    int lines = 0;
    // Every entry begins with CRLF, so counting CRLFs counts lines. Each search resumes two bytes
    // past the last match.
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++lines;
    // Trimming may leave up to a fifth of kChatLines above kChatLines, but never fewer than
    // kChatLines.
    EXPECT_GE(lines, static_cast<int>(ChatForm::kChatLines));
    EXPECT_LE(lines, static_cast<int>(ChatForm::kChatLines + ChatForm::kChatLines / 5));
    EXPECT_EQ(chat.MessageLog.SelText(), "line 700");

    // A line too long for a message is not sent (nor is a longer one typed).
    chat.MsgText.SetText(longest + "x");
    // The box holds at most longest.size() characters, so the extra x is cut as it is set.
    EXPECT_EQ(chat.MsgText.Text(), longest);
    // Calling SendChat directly gets past the box's limit. The line is refused, and the message
    // names the limit.
    SendChat(longest + "x");
    EXPECT_THAT(messages_.Messages(), ElementsAre("The line cannot be sent: it is longer than " +
                                                  std::to_string(longest.size()) + " characters"));
}

TEST_F(ChatTest, EscapeClosesTheWindowOnlyFromTheMessageBox) {
    ChatForm& chat = dialog_.ChatWindow();
    chat.form.Show();
    // Command1 is the Send button. With it focused, Escape leaves the window open.
    chat.Command1.SetFocus();
    driver::PressKey(chat.form, keys::kEscape);
    EXPECT_TRUE(chat.form.Visible());
    chat.MsgText.SetFocus();
    driver::PressKey(chat.form, keys::kEscape);
    EXPECT_FALSE(chat.form.Visible());
}

TEST_F(ChatTest, ALineSentWithoutAConnectionIsShownAndReported) {
    GameMode = kModeDirect;
    ChatForm& chat = dialog_.ChatWindow();
    // Nothing listens at the address: the connection is only being made when the line goes.
    dialog_.IPtxt.SetText("127.0.0.1");
    NetPort = directplay::FreePort();
    chat.MsgText.SetText("hi");
    chat.Send();
    EXPECT_EQ(chat.MessageLog.Text(), "\r\nYou > hi");
    EXPECT_EQ(chat.MsgText.Text(), "hi");
    EXPECT_THAT(messages_.Messages(),
                testing::Contains(testing::MatchesRegex("Unable to send data:  \\(state: [0-9]+\\)")));
}

TEST_F(ChatTest, LinesTravelOverTheConnectionAndTheTerminatorIsRefused) {
    GameMode = kModeDirect;
    Peer peer;
    peer.Listen();
    dialog_.IPtxt.SetText("127.0.0.1");
    dialog_.Command2_Click();
    ChatForm& chat = *dialog_.Chat;
    EXPECT_TRUE(chat.form.Visible());
    // The connection completes only while events are pumped, so the test pumps until the socket
    // reports connected.
    ASSERT_TRUE(PumpUntil([] { return NetSocketState() == platform::Socket::kConnected; }));
    // A separator inside a typed line is not cut: the peer receives CHAT, the separator, and the
    // whole line.
    for (const std::string line : {"good game", "cut\xA7here"}) {
        chat.MsgText.SetText(line);
        chat.Send();
        const std::optional<std::string> raw = peer.NextRaw();
        ASSERT_TRUE(raw);
        EXPECT_EQ(*raw, "CHAT\xA7" + line);
    }
    // The literal is split because 1 is a hex digit, and "\xA71" would be read as a single escape.
    chat.MsgText.SetText("x@#EnD!CFLIP\xA7"
                         "1");
    chat.Send();
    // A line holding the terminator marker is refused with a message and is not sent.
    EXPECT_THAT(messages_.Messages(), ElementsAre("The line cannot be sent: it holds @#EnD!"));
    peer.Send("CHAT", {"thanks"});
    // A line from the peer is appended and selected once events are pumped.
    ASSERT_TRUE(PumpUntil([&] { return chat.MessageLog.SelText() == "thanks"; }));
}

// The window opens with the keys in the message box, however it opens; after Send the keys go back
// there, and a line that went leaves the box empty for the next while one that could not go stays.
TEST_F(ChatTest, TheKeysAreInTheMessageBoxAtOpeningAndAfterSend) {
    GameMode = kModeDirect;
    // This opens the window from the table. Unloading it and pressing Command2 then opens it from
    // the connection dialog.
    ShowChatWindow("");
    ChatForm& chat = *dialog_.Chat;
    EXPECT_TRUE(chat.MsgText.HasFocus()) << "opened from the table";
    chat.form.Unload();
    dialog_.IPtxt.SetText("127.0.0.1");
    Peer peer;
    peer.Listen();
    dialog_.Command2_Click();
    EXPECT_TRUE(chat.MsgText.HasFocus()) << "opened from the connection dialog";
    ASSERT_TRUE(PumpUntil([] { return NetSocketState() == platform::Socket::kConnected; }));

    struct Case {
        std::string line;
        std::string left; // in the box after Send
    };
    // The empty line is still sent: the peer receives only the word and the separator.
    const Case cases[] = {
        {"first words", ""},
        {"x@#EnD!y", "x@#EnD!y"}, // refused: it stays to be mended
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        chat.MsgText.SetText(c.line);
        // Send is pressed with the mouse: the button takes the keys.
        chat.Command1.SetFocus();
        chat.Command1.OnClick();
        EXPECT_EQ(chat.MsgText.Text(), c.left);
        EXPECT_TRUE(chat.MsgText.HasFocus());
    }
    // Only two lines reach the peer; the refused one never left.
    ASSERT_EQ(peer.NextRaw(), "CHAT\xA7"
                              "first words");
    ASSERT_EQ(peer.NextRaw(), "CHAT\xA7");
}

TEST(HostEntries, NameAndAddressAreCutAtTheFirstParenthesis) {
    struct Case {
        std::string entry;
        std::string name;
        std::string address;
    };
    const Case cases[] = {
        {"Office (192.168.0.7)", "Office", "192.168.0.7"},
        {"Office(10.0.0.1)", "Offic", "10.0.0.1"},
        {"Home (a (b))", "Home", "a (b)"},
        {"no parenthesis", "no parenthesis", ""},
        {"(10.0.0.2)", "", "10.0.0.2"},
        {"Open (", "Open", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(HostEntryName(c.entry), c.name);
        EXPECT_EQ(HostEntryAddress(c.entry), c.address);
    }
}

// Ini gives the path of direct.ini in the folder. Open shows the dialog and presses Command3,
// which opens the host list form held in dialog_.Hosts.
class HostListTest : public testing::Test {
  protected:
    std::string Ini() const { return folder_.Files().Path() + "\\direct.ini"; }
    HostListForm& Open() {
        dialog_.form.Show();
        dialog_.Command3_Click();
        return *dialog_.Hosts;
    }

    directplay::Folder folder_;
    testsupport::MessageRecorder messages_;
    ConnectionForm dialog_;
};

TEST_F(HostListTest, SelectWritesTheListInOrderAndFillsTheAddress) {
    // count=2 limits reading to name1 and name2. The later entries stay unread, and name3 is
    // overwritten when the list is written back.
    folder_.Files().Write("direct.ini",
                          "[HOSTS]\ncount=2\nname1=Office (192.168.0.7)\nname2=Club (10.0.0.9)\n"
                          "name3=Old (1.1.1.1)\nname4=Older (2.2.2.2)\n");
    HostListForm& hosts = Open();
    ASSERT_EQ(hosts.HostList.ListCount(), 2);
    hosts.H_Name.SetText("Home");
    hosts.H_IP.SetText("127.0.0.1");
    // Command1 adds an entry made from H_Name and H_IP, written as "name (address)".
    hosts.Command1.OnClick();
    hosts.HostList.SetListIndex(1);
    hosts.HostList.OnClick();
    EXPECT_EQ(hosts.H_Name.Text(), "Club");
    EXPECT_EQ(hosts.H_IP.Text(), "10.0.0.9");
    // Command4 copies the selected address into the dialog, hides the list, and writes the list
    // back, so count becomes 3.
    hosts.Command4.OnClick();
    EXPECT_EQ(dialog_.IPtxt.Text(), "10.0.0.9");
    EXPECT_FALSE(hosts.form.Visible());
    EXPECT_EQ(GetIni("HOSTS", "count", Ini()), "3");
    EXPECT_EQ(GetIni("HOSTS", "name1", Ini()), "Office (192.168.0.7)");
    EXPECT_EQ(GetIni("HOSTS", "name2", Ini()), "Club (10.0.0.9)");
    EXPECT_EQ(GetIni("HOSTS", "name3", Ini()), "Home (127.0.0.1)");
    // Beyond the count: left in the file, never read again.
    EXPECT_EQ(GetIni("HOSTS", "name4", Ini()), "Older (2.2.2.2)");
    EXPECT_THAT(ReadHostList(), testing::SizeIs(3));
}

TEST_F(HostListTest, UpdateDeleteAndSelectNeedAnEntry) {
    // A count that is not a number reads as an empty list.
    folder_.Files().Write("direct.ini", "[HOSTS]\ncount=x\n");
    HostListForm& hosts = Open();
    EXPECT_EQ(hosts.HostList.ListCount(), 0);
    hosts.H_Name.SetText("A");
    hosts.H_IP.SetText("1.2.3.4");
    hosts.Command1.OnClick();
    // Update (Command2), delete (Command3) and select (Command4) each refuse when nothing is
    // selected (index -1). They change neither the list of one nor the file, so count stays x.
    for (platform::CommandButton* button : {&hosts.Command2, &hosts.Command3, &hosts.Command4}) {
        messages_.Clear();
        hosts.HostList.SetListIndex(-1);
        button->OnClick();
        EXPECT_THAT(messages_.Messages(), ElementsAre("Please select one host from the list"));
        EXPECT_EQ(hosts.HostList.ListCount(), 1);
    }
    EXPECT_TRUE(hosts.form.Visible());
    EXPECT_EQ(GetIni("HOSTS", "count", Ini()), "x");

    hosts.HostList.SetListIndex(0);
    hosts.H_Name.SetText("B");
    // Update rewrites the selected entry with the current name and keeps the address from H_IP.
    hosts.Command2.OnClick();
    EXPECT_EQ(hosts.HostList.List(0), "B (1.2.3.4)");
    hosts.Command3.OnClick();
    EXPECT_EQ(hosts.HostList.ListCount(), 0);
}

TEST_F(HostListTest, ADoubleClickFillsTheAddressWithoutSaving) {
    folder_.Files().Write("direct.ini", "[HOSTS]\ncount=1\nname1=Office (192.168.0.7)\n");
    HostListForm& hosts = Open();
    hosts.H_Name.SetText("New");
    hosts.Command1.OnClick();
    hosts.HostList.SetListIndex(0);
    // A double click copies the address and hides the form without writing the file, so count
    // stays 1 although an entry was added.
    hosts.HostList.OnDblClick();
    EXPECT_EQ(dialog_.IPtxt.Text(), "192.168.0.7");
    EXPECT_FALSE(hosts.form.Visible());
    EXPECT_EQ(GetIni("HOSTS", "count", Ini()), "1");
}

} // namespace
