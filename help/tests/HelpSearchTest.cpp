// The full-text search: the visible text of a page, and what a query finds
// in Chinese and ASCII text.

#include "help/HelpCatalogue.h"
#include "help/HelpSearch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(HelpText, OnlyTheVisibleTextOfAPageIsSearched)
{
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    } cases[] = {
        {"tags", "<p>字<b>传送</b></p>", "字传送"},
        {"head and style", "<html><head><title>MOV</title><style>p{}</style></head><body>正文</body></html>", "正文"},
        {"script", "<p>a</p><script>var x = '<p>no</p>';</script><p>b</p>", "a\nb"},
        {"comment", "x<!-- hidden -->y", "xy"},
        {"entities", "&lt;LD&gt; &amp; &quot;x&quot; &#20013;&#x6587;", "<LD> & \"x\" 中文"},
        {"unknown entity stays", "&nope; &", "&nope; &"},
        {"blanks fold", "a \n\t  b", "a b"},
        {"blocks break lines", "<h1>标题</h1><p>一</p><table><tr><td>1</td><td>2</td></tr></table>", "标题\n一\n1 2"},
        {"quoted '>' in a tag", "<a href=\"a>b.html\">链接</a>", "链接"},
        {"unclosed tag", "text<p", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g_fHtmlToText(c.html), c.text);
    }
}

TEST(HelpText, QueriesSplitAtAsciiAndFullWidthBlanks)
{
    EXPECT_EQ(CHelpSearch::QueryWords("  定时器\t TON　设定值 "),
              (std::vector<std::string>{"定时器", "TON", "设定值"}));
    EXPECT_TRUE(CHelpSearch::QueryWords("  ").empty());
}

class HelpSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(catalogue.AddPage("index.html", "帮助", 0, error));
        ASSERT_TRUE(catalogue.AddPage("TON.html", "TON 通电延时定时器", 0, error));
        ASSERT_TRUE(catalogue.AddPage("TOF.html", "TOF 断电延时定时器", 0, error));
        ASSERT_TRUE(catalogue.AddPage("MOV.html", "MOV 字传送", 0, error));
        ASSERT_TRUE(catalogue.AddPage("gone.html", "不存在的页面", 0, error));
        pages["index.html"] = "<p>在编辑器中按 F1 打开帮助。定时器见 TON。</p>";
        pages["TON.html"] = "<h1>TON</h1><p>逻辑结果为 1 时定时器开始计时，当前值达到设定值时触点接通。</p>";
        pages["TOF.html"] = "<p>断电延时：结果由 1 变为 0 后开始计时。定时器 定时器 定时器</p>";
        pages["MOV.html"] = "<p>把操作数1的值复制到操作数2：mov d0 d1。</p>";
        search.Index(catalogue, [this](const std::string& file, std::string& html) {
            auto it = pages.find(file);
            if (it == pages.end()) return false;
            html = it->second;
            return true;
        });
    }
    std::vector<std::string> files(const std::string& query)
    {
        std::vector<std::string> out;
        for (const structHelpHit& hit : search.Find(query)) out.push_back(hit.strFile);
        return out;
    }

    CHelpCatalogue catalogue;
    std::map<std::string, std::string> pages;
    CHelpSearch search;
};

TEST_F(HelpSearchTest, ChineseWordsAreFoundInsideTheText)
{
    // Pages with the word in their title come first, then by how often it occurs.
    EXPECT_EQ(files("定时器"), (std::vector<std::string>{"TOF.html", "TON.html", "index.html"}));
    EXPECT_EQ(files("设定值"), (std::vector<std::string>{"TON.html"}));
}

TEST_F(HelpSearchTest, EveryWordMustOccurAndAsciiCaseDoesNotMatter)
{
    EXPECT_EQ(files("定时器 断电"), (std::vector<std::string>{"TOF.html"}));
    EXPECT_EQ(files("MOV D0"), (std::vector<std::string>{"MOV.html"}));
    EXPECT_EQ(files("ton"), (std::vector<std::string>{"TON.html", "index.html"}));
    EXPECT_TRUE(files("定时器 传送").empty());
    EXPECT_TRUE(files("").empty());
}

TEST_F(HelpSearchTest, AHitCarriesAnExcerptAroundTheWord)
{
    const auto hits = search.Find("设定值");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].strTitle, "TON 通电延时定时器");
    EXPECT_NE(hits[0].strExcerpt.find("设定值"), std::string::npos) << hits[0].strExcerpt;
    EXPECT_EQ(hits[0].strExcerpt.find('\n'), std::string::npos);
}

TEST_F(HelpSearchTest, APageThatCannotBeReadIsSearchedByItsTitleAndNamed)
{
    EXPECT_EQ(search.MissingPages(), (std::vector<std::string>{"gone.html"}));
    EXPECT_EQ(files("不存在"), (std::vector<std::string>{"gone.html"}));
}

} // namespace
