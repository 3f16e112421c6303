// The help's index: written, read back, looked up as the F1 keys look it up,
// and refused whole, with the line at fault, when it is not sound.

#include "help/HelpCatalogue.h"

#include "TestTempDir.h"

#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

namespace {

CHelpCatalogue small()
{
    CHelpCatalogue catalogue;
    std::string error;
    EXPECT_TRUE(catalogue.AddPage("index.html", "帮助", 0, error)) << error;
    EXPECT_TRUE(catalogue.AddPage("instructions.html", "指令", 0, error)) << error;
    EXPECT_TRUE(catalogue.AddPage("MOV.html", "MOV 字传送", 1, error)) << error;
    EXPECT_TRUE(catalogue.AddPage("LD20.html", "LD>= 比较", 1, error)) << error;
    EXPECT_TRUE(catalogue.AddPage("E1003.html", "E1003", 0, error)) << error;
    EXPECT_TRUE(catalogue.AddKeyword("MOV", "MOV.html", error)) << error;
    EXPECT_TRUE(catalogue.AddKeyword("LD>=", "LD20.html", error)) << error;
    EXPECT_TRUE(catalogue.AddKeyword("E1003", "E1003.html", error)) << error;
    EXPECT_TRUE(catalogue.AddKeyword("数据传送指令", "instructions.html", error)) << error;
    EXPECT_TRUE(catalogue.AddContext(0x200CF, "index.html", error)) << error;
    return catalogue;
}

TEST(HelpCatalogue, WrittenIndexReadsBackTheSame)
{
    const CHelpCatalogue written = small();
    CHelpCatalogue read;
    std::string error;
    ASSERT_TRUE(read.Parse(written.Serialize(), error)) << error;
    EXPECT_EQ(read.Serialize(), written.Serialize());
    ASSERT_EQ(read.Pages().size(), 5u);
    EXPECT_EQ(read.Pages()[2].strTitle, "MOV 字传送");
    EXPECT_EQ(read.Pages()[2].nDepth, 1);
    ASSERT_NE(read.ContextPage(0x200CF), nullptr);
    EXPECT_EQ(read.ContextPage(0x200CF)->strFile, "index.html");
    EXPECT_EQ(read.ContextPage(0x200D0), nullptr);
}

TEST(HelpCatalogue, KeywordsAreFoundAsTheEditorsHandThemOver)
{
    const CHelpCatalogue catalogue = small();
    struct Case {
        const char* keyword;
        const char* page; // nullptr: not in the index
    } cases[] = {
        {"MOV", "MOV.html"},     {"mov", "MOV.html"},      {" MOV\t", "MOV.html"}, {"ld>=", "LD20.html"},
        {"E1003", "E1003.html"}, {"e1003", "E1003.html"},  {"数据传送指令", "instructions.html"},
        {"MOVE", nullptr},       {"LD", nullptr},          {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        const structHelpPage* page = catalogue.Lookup(c.keyword);
        if (!c.page) EXPECT_EQ(page, nullptr);
        else {
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->strFile, c.page);
        }
    }
}

TEST(HelpCatalogue, TheIndexStandsAtTheNearestKeywordWhenNoneMatches)
{
    const CHelpCatalogue catalogue = small();
    // Sorted by their folded text: E1003, LD>=, MOV, 数据传送指令.
    ASSERT_EQ(catalogue.Keywords().size(), 4u);
    EXPECT_EQ(catalogue.Keywords()[0].strKeyword, "E1003");
    EXPECT_EQ(catalogue.Keywords()[3].strKeyword, "数据传送指令");
    EXPECT_EQ(catalogue.IndexPosition("MOV"), 2);
    EXPECT_EQ(catalogue.IndexPosition("M"), 2);      // the first entry not before it
    EXPECT_EQ(catalogue.IndexPosition("LD"), 1);     // LD>= follows LD
    EXPECT_EQ(catalogue.IndexPosition("A"), 0);      // before every entry
    EXPECT_EQ(catalogue.IndexPosition("\xEF\xBC\xBA"), 3); // after every entry: the last
    EXPECT_EQ(CHelpCatalogue().IndexPosition("MOV"), -1);
}

TEST(HelpCatalogue, AnIndexThatIsNotSoundIsRefusedWithItsLine)
{
    const std::string head = "TARVIK-HELP\t1\n";
    const std::string page = "P\tindex.html\t0\t帮助\n";
    struct Case {
        const char* name;
        std::string text;
        const char* line; // the line the error names
    } cases[] = {
        {"no signature", "P\tindex.html\t0\t帮助\n", "第1行"},
        {"another version", "TARVIK-HELP\t2\n" + page, "第1行"},
        {"unknown record", head + page + "X\tfoo\n", "第3行"},
        {"page out of the folder", head + "P\t../etc.html\t0\tx\n", "第2行"},
        {"page with a path", head + "P\tsub/a.html\t0\tx\n", "第2行"},
        {"not a page file", head + "P\tindex.txt\t0\tx\n", "第2行"},
        {"first page not at the top", head + "P\tindex.html\t1\t帮助\n", "第2行"},
        {"depth jumps", head + page + "P\ta.html\t2\tx\n", "第3行"},
        {"depth not a number", head + "P\tindex.html\tx\t帮助\n", "第2行"},
        {"missing field", head + "P\tindex.html\t0\n", "第2行"},
        {"page twice", head + page + page, "第3行"},
        {"keyword of no page", head + page + "K\tMOV\tMOV.html\n", "第3行"},
        {"keyword twice", head + page + "K\tMOV\tindex.html\nK\tmov\tindex.html\n", "第4行"},
        {"keyword twice, apart", head + page + "K\tZ\tindex.html\nK\tA\tindex.html\nK\tz \tindex.html\nK\ta\tindex.html\n",
         "第5行"},
        {"a repeat before a keyword of no page",
         head + page + "K\tB\tindex.html\nK\tb\tindex.html\nK\tA\tnone.html\n", "第4行"},
        {"a keyword of no page before a repeat",
         head + page + "K\tB\tindex.html\nK\tA\tnone.html\nK\tb\tindex.html\n", "第4行"},
        {"a bad context before a repeat", head + page + "C\tx\tindex.html\nK\tB\tindex.html\nK\tb\tindex.html\n",
         "第3行"},
        {"a repeat before a bad context", head + page + "K\tB\tindex.html\nK\tb\tindex.html\nC\tx\tindex.html\n",
         "第4行"},
        {"bad context", head + page + "C\t200CF\tindex.html\n", "第3行"},
        {"context of no page", head + page + "C\t0x200CF\tnone.html\n", "第3行"},
        {"no page at all", head, "第1行"},
        {"invalid text", head + "P\tindex.html\t0\t\xC3\x28\n", "第2行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHelpCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(catalogue.Parse(c.text, error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_TRUE(catalogue.Pages().empty());
        EXPECT_TRUE(catalogue.Keywords().empty());
    }
}

TEST(HelpCatalogue, KeywordsInAnyOrderReadToTheSortedIndex)
{
    // The index file as a hand or another tool may write it: keywords out of
    // order, folded alike only once.
    std::string text = "TARVIK-HELP\t1\nP\tindex.html\t0\t帮助\n";
    const char* keywords[] = {"mov", "数据", "E1003", "LD>=", "ADD", "e0001", "Z", "ld"};
    for (const char* keyword : keywords) text += std::string("K\t") + keyword + "\tindex.html\n";
    CHelpCatalogue read;
    std::string error;
    ASSERT_TRUE(read.Parse(text, error)) << error;
    std::vector<std::string> order;
    for (const structHelpKeyword& entry : read.Keywords()) order.push_back(entry.strKeyword);
    EXPECT_EQ(order, (std::vector<std::string>{"ADD", "e0001", "E1003", "ld", "LD>=", "mov", "Z", "数据"}));
    ASSERT_NE(read.Lookup("LD"), nullptr);
    EXPECT_EQ(read.IndexPosition("LD>"), 4);
    // Written again, it reads to itself, and a builder adding the same
    // keywords one by one makes the same index.
    CHelpCatalogue again, built;
    ASSERT_TRUE(again.Parse(read.Serialize(), error)) << error;
    EXPECT_EQ(again.Serialize(), read.Serialize());
    ASSERT_TRUE(built.AddPage("index.html", "帮助", 0, error));
    for (const char* keyword : keywords) ASSERT_TRUE(built.AddKeyword(keyword, "index.html", error)) << keyword;
    EXPECT_EQ(built.Serialize(), read.Serialize());
}

TEST(HelpCatalogue, ABuilderCannotAddWhatTheFileCouldNotCarry)
{
    CHelpCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.AddPage("index.html", "帮助", 0, error));
    EXPECT_FALSE(catalogue.AddPage("a.html", "two\tfields", 1, error));
    EXPECT_FALSE(catalogue.AddPage("a.html", "", 1, error));
    EXPECT_FALSE(catalogue.AddKeyword("MO\nV", "index.html", error));
    EXPECT_FALSE(catalogue.AddKeyword("  ", "index.html", error));
    EXPECT_TRUE(catalogue.AddContext(1, "index.html", error));
    EXPECT_FALSE(catalogue.AddContext(1, "index.html", error));
    EXPECT_EQ(catalogue.Pages().size(), 1u);
    EXPECT_TRUE(catalogue.Keywords().empty());
}

TEST(HelpCatalogue, LoadReadsTheFolderAndSaysWhatIsMissing)
{
    CTestTempDir dir;
    CHelpCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.Load(dir.Path(), error));
    EXPECT_NE(error.find("Tarvik.idx"), std::string::npos) << error;

    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("Tarvik.idx"), "TARVIK-HELP\t1\nQ\n"));
    EXPECT_FALSE(catalogue.Load(dir.Path(), error));
    EXPECT_NE(error.find("第2行"), std::string::npos) << error;

    ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("Tarvik.idx"), small().Serialize()));
    ASSERT_TRUE(catalogue.Load(dir.Path(), error)) << error;
    EXPECT_EQ(catalogue.Folder(), dir.Path());
    EXPECT_EQ(catalogue.PagePath("MOV.html"), dir.File("MOV.html"));
}

} // namespace
