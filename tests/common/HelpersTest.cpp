// The helpers the engine and the editor share, linked here without the engine.
#include "TestSupport.h"

#include "common/Helpers.h"
#include "common/Messages.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

// The cases pin GetField's rules: fields count from 1, so a place of 0, a negative place or a
// place past the last field gives "". Spaces around a field are kept. An empty separator cuts at
// commas, as "x,y" and "x+y" show. A separator may be longer than one character.
TEST(GetField, CutsTextsAtTheSeparator) {
    struct Case {
        const char* text;
        int n;
        const char* separator;
        const char* field;
    } cases[] = {
        {"a,b,c", 2, ",", "b"},     {"a,b", 3, ",", ""},
        {"a,,c", 2, ",", ""},       {"", 1, ",", ""},
        {"a,b", 0, ",", ""},        {"a,b", -1, ",", ""},
        {" a , b", 2, ",", " b"},   {"x,y", 2, "", "y"},
        {"x+y", 2, "", ""},         {"a,b,c", 3, ",", "c"},
        {"a", 1, ",", "a"},         {"a+b+c", 3, "+", "c"},
        {"k=v|w=x", 2, "|", "w=x"}, {"a::b::c", 2, "::", "b"},
        {"a::b", 3, "::", ""},      {"name=val", 1, "=", "name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.text, c.n, c.separator), c.field)
            << c.text << " #" << c.n << " '" << c.separator << "'";
}

// GetFields must return exactly n entries, padded with "" past the last field, and each entry must
// equal what GetField gives for that place. The texts include a trailing separator, a lone
// separator and an empty text.
TEST(GetField, FieldsCutAtOnceAreTheFieldsCutOneByOne) {
    for (const char* text :
         {"a,b,c", "a,,c,", "", ",", "a", "(x2)c.gif,ON_PLAY,v=1|w=2,K,opt", "a::b::", "x+y"})
        for (const char* separator : {",", "", "::", "+"})
            for (int n : {1, 2, 3, 5, 7}) {
                const std::vector<std::string> fields = GetFields(text, n, separator);
                ASSERT_EQ(fields.size(), static_cast<std::size_t>(n));
                for (int i = 1; i <= n; ++i)
                    EXPECT_EQ(fields[static_cast<std::size_t>(i - 1)], GetField(text, i, separator))
                        << text << " #" << i << " of " << n << " '" << separator << "'";
            }
    // With a count of 0 there is nothing to pad, so the list is empty.
    EXPECT_TRUE(GetFields("a,b", 0, ",").empty());
}

// The list ends with a comma, so its 30000 named fields are followed by an empty 30001st, which
// GetField returns as "".
TEST(GetField, AFieldFarDownALongListCostsOnePassOverIt) {
    std::string list;
    for (int i = 1; i <= 30000; ++i)
        list += "f" + std::to_string(i) + ",";
    EXPECT_EQ(GetField(list, 30000, ","), "f30000");
    EXPECT_EQ(GetField(list, 30001, ","), "");
    // FieldIndexOf ignores case, so "F30000" finds "f30000"; 0 means the item is not in the list.
    EXPECT_EQ(FieldIndexOf("F30000", list, ","), 30000);
    EXPECT_EQ(FieldIndexOf("absent", list, ","), 0);
    // A place of INT_MAX must give "" for one- and two-character separators alike.
    EXPECT_EQ(GetField("a,b", std::numeric_limits<int>::max(), ","), "");
    EXPECT_EQ(GetField("a::b", std::numeric_limits<int>::max(), "::"), "");
    // Copying what is left of the list once per field, or cutting every field anew for each
    // place, takes minutes here: the test run's time limit catches that.
}

// Where separator matches could overlap, as in "aaa" with "aa" or "x:::y" with "::", FieldIndexOf
// must count places exactly as GetField cuts the fields, so a change to one cutting rule has to be
// made in both.
TEST(FieldIndexOf, WalksTheFieldsAsGetFieldCutsThemForLongerSeparators) {
    struct Case {
        const char* item;
        const char* list;
        const char* separator;
        int index;
    } cases[] = {{"a", "aaa", "aa", 3},   {"", "aaa", "aa", 1},    {":y", "x:::y", "::", 2},
                 {"y", "x:::y", "::", 0}, {"b", "a::b:", "::", 2}, {"b:", "a::b:", "::", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldIndexOf(c.item, c.list, c.separator), c.index) << c.item << " in " << c.list;
}

// Every start of the separator counts, overlapping ones included, so "aaa" holds 3 fields for
// "aa". A text without the separator, even an empty text, is one field.
TEST(CountFields, CountsEveryPlaceTheSeparatorBegins) {
    struct Case {
        const char* text;
        const char* separator;
        int count;
    } cases[] = {{"", ",", 1},      {"a,b", ",", 2},  {"a,,", ",", 3}, {"abc", ",", 1},
                 {"a+b+c", "+", 3}, {"aaa", "aa", 3}, {"x", "", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CountFields(c.text, c.separator), c.count) << c.text;
}

// An empty item matches the first empty field, and an empty list is a single empty field, at place
// 1.
TEST(FieldIndexOf, FindsTheItemWithoutRegardToCase) {
    struct Case {
        const char* item;
        const char* list;
        int index;
    } cases[] = {{"B", "a,b,c", 2}, {"d", "a,b,c", 0}, {"", "", 1}, {"c", "a,b,c", 3}, {"", "a,,c", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FieldIndexOf(c.item, c.list, ","), c.index) << c.item << " in " << c.list;
}

// Values longer than 254 characters come back cut to 254, and a missing file gives "".
TEST(GetIni, CutsLongValuesTo254Characters) {
    testsupport::TempProgramFolder folder;
    folder.Write("g.game", "[GAME]\ncopyright=" + std::string(300, 'c') + "\n");
    EXPECT_EQ(GetIni("GAME", "copyright", "g.game"), std::string(254, 'c'));
    EXPECT_EQ(GetIni("GAME", "copyright", "nofile.game"), "");
}

// The read back in other cases shows that section and key names match without regard to case; a
// path starting with "..\" is refused with 0.
TEST(WriteIni, ReportsSuccessAsNonZero) {
    testsupport::TempProgramFolder folder;
    EXPECT_NE(WriteIni("GAME", "name", "Duel", "g.game"), 0);
    EXPECT_EQ(GetIni("game", "NAME", "g.game"), "Duel");
    EXPECT_EQ(WriteIni("GAME", "name", "Duel", "..\\g.game"), 0);
}

// The directory keeps its trailing backslash, and the file name is what follows the last
// backslash, empty when the path ends in one.
TEST(Paths, SplitAtTheLastBackslash) {
    struct Case {
        const char* path;
        const char* directory;
        const char* file;
    } cases[] = {{"C:\\games\\a.game", "C:\\games\\", "a.game"},
                 {"a.game", "a", "a.game"},
                 {"", "", ""},
                 {"dir\\", "dir\\", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(PathDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(PathFileName(c.path), c.file) << c.path;
    }
}

// A path is refused if any part between slashes of either kind is "..", if it starts with a slash,
// or if it holds a colon anywhere. Other dots, doubled slashes and the empty path pass.
TEST(IsPlainRelativePath, TakesOnlyPathsThatStayBelowTheirFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},          {"cards\\a.gif", true}, {"a/b/c.png", true}, {"..a\\b..", true},
        {"a\\...\\b", true}, {".\\a", true},         {"a.", true},        {"..", false},
        {"..\\a", false},    {"a\\..", false},       {"a/../b", false},   {"a\\..\\b", false},
        {"\\a", false},      {"/a", false},          {"C:a", false},      {"a\\b:c", false},
        {"a\\\\..", false},  {"a//b", true},         {"...", true},       {"a..\\", true},
    };
    for (const auto& [path, plain] : cases)
        EXPECT_EQ(IsPlainRelativePath(path), plain) << path;
}

// The lookup ignores case for relative and absolute paths alike, and a folder is not reported as a
// file.
TEST(FileExists, EmptyPathIsFalseAndFoldersAreNotFiles) {
    testsupport::TempProgramFolder folder;
    folder.Write("Cards/Ace.bmp", "BM");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("cards"));
    EXPECT_TRUE(FileExists("cards\\ACE.bmp"));
    EXPECT_TRUE(FileExists(folder.Path() + "\\CARDS\\ace.BMP"));
}

// The recorder collects the text ShowMsg hands on, which must arrive unchanged.
TEST(ShowMsg, ReachesThePlatformsMessageBox) {
    testsupport::MessageRecorder messages;
    ShowMsg("Card 3 on common deck #1 not found");
    EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Card 3 on common deck #1 not found"});
}
