// The tool that writes one source from the shipped copies of a definition,
// run for real on copies in a temporary folder; DefDerive must write the
// copies back from its source byte for byte.

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sys/wait.h>

namespace {

int RunTool(const std::string& command)
{
    int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

class MergeFixture : public ::testing::Test {
protected:
    std::string Put(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_dir.File(name), std::ios::binary) << bytes;
        return m_dir.File(name);
    }
    std::string Read(const std::string& path) const
    {
        std::string bytes;
        platform::g_fReadWholeFile(path, bytes, nullptr);
        return bytes;
    }
    // The copy DefDerive writes from the merged source.
    std::string Derived(const std::string& language, const std::string& model = "")
    {
        const std::string out = m_dir.File("derived.xml");
        const std::string command = Quoted(TARVIK_DEF_DERIVE) + " " + Quoted(Source()) + " " + Quoted(out) + " " +
                                    language + " " + (language == "en" ? "iso-8859-1" : "gb2312") +
                                    (model.empty() ? "" : " --model=" + model);
        EXPECT_EQ(RunTool(command), 0) << command;
        return Read(out);
    }
    std::string Source() const { return m_dir.File("source.xml"); }

    CTestTempDir m_dir;
};

const char* const k_english = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                              "<!-- Definition of QA -->\n"
                              "<D>\n"
                              "\t<Item id=\"1\"><Text>close &amp; open</Text><Code>7</Code></Item><!-- first -->\n"
                              "\t<Count>4</Count>\n"
                              "\t<Empty/>\n"
                              "</D>\n";
// The same in GB2312 (written here in UTF-8, converted below).
const char* const k_chinese = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
                              "<!-- Definition of QA -->\n"
                              "<D>\n"
                              "\t<Item id=\"1\"><Text>关闭</Text><Code>7</Code></Item><!-- 第一 -->\n"
                              "\t<Count>4</Count>\n"
                              "\t<Empty/>\n"
                              "</D>\n";

std::string Gb2312(const std::string& utf8)
{
    return platform::g_fUtf8ToGbk(utf8).value_or("");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST_F(MergeFixture, OneDefinitionComesBackByteForByteInBothLanguages)
{
    const std::string en = Put("en.xml", k_english);
    const std::string cn = Put("cn.xml", Gb2312(k_chinese));
    ASSERT_EQ(RunTool(Quoted(TARVIK_DEF_MERGE) + " " + Quoted(Source()) + " " + Quoted(en) + " " + Quoted(cn)), 0);
    const std::string source = Read(Source());
    EXPECT_NE(source.find("<Text en=\"close &amp; open\" cn=\"关闭\"/>"), std::string::npos) << source;
    EXPECT_NE(source.find("<Count>4</Count>"), std::string::npos) << source;
    EXPECT_EQ(Derived("en"), k_english);
    EXPECT_EQ(Derived("cn"), Gb2312(k_chinese));
}

// A source written anew from its copies keeps the comments that are its own
// (what it is, how its copies are rewritten), which no copy carries.
TEST_F(MergeFixture, TheSourceKeepsItsOwnCommentsWhenWrittenAnew)
{
    const std::string en = Put("en.xml", k_english);
    const std::string cn = Put("cn.xml", Gb2312(k_chinese));
    const std::string merge = Quoted(TARVIK_DEF_MERGE) + " " + Quoted(Source()) + " " + Quoted(en) + " " + Quoted(cn);
    ASSERT_EQ(RunTool(merge), 0);
    const std::string first = Read(Source());
    const std::string note = "<!--source: the one source; edit it here -->\n<!--source: a second line -->\n";
    const size_t declaration = first.find('\n') + 1;
    Put("source.xml", first.substr(0, declaration) + note + first.substr(declaration));
    ASSERT_EQ(RunTool(merge), 0);
    const std::string again = Read(Source());
    EXPECT_EQ(again, first.substr(0, declaration) + note + first.substr(declaration));
    EXPECT_EQ(Derived("en"), k_english);
    EXPECT_EQ(Derived("cn"), Gb2312(k_chinese));
    // A copy's own comment that would read as the source's is refused.
    Put("en.xml", Replaced(k_english, "<!-- first -->", "<!--source: x-->"));
    Put("cn.xml", Gb2312(Replaced(k_chinese, "<!-- 第一 -->", "<!--source: x-->")));
    EXPECT_NE(RunTool(merge), 0);
    EXPECT_EQ(Read(Source()), again);
}

TEST_F(MergeFixture, AFamilyKeepsEachModelsValuesAndRowsInOnePlace)
{
    // QB has a count of its own, a row with other texts and an element more.
    std::map<std::string, std::pair<std::string, std::string>> copies;
    copies["QA"] = {k_english, k_chinese};
    auto qb = [](std::string text, const char* item, const char* extra) {
        text = Replaced(text, "QA", "QB");
        text = Replaced(text, "<Count>4</Count>", "<Count>2</Count>");
        text = Replaced(text, "<Empty/>", std::string("<Empty/>\n\t") + extra);
        return Replaced(text, "<Code>7</Code>", item);
    };
    copies["QB"] = {qb(k_english, "<Code>9</Code>", "<Base>36</Base>"),
                    qb(k_chinese, "<Code>9</Code>", "<Base>36</Base>")};
    copies["QB"].first = Replaced(copies["QB"].first, "close &amp; open", "reserved");
    copies["QB"].second = Replaced(copies["QB"].second, "关闭", "保留");
    std::string command = Quoted(TARVIK_DEF_MERGE) + " " + Quoted(Source());
    for (const auto& [model, pair] : copies)
        command += " --model " + model + " " + Quoted(Put(model + "_en.xml", pair.first)) + " " +
                   Quoted(Put(model + "_cn.xml", Gb2312(pair.second)));
    ASSERT_EQ(RunTool(command), 0) << command;
    const std::string source = Read(Source());
    EXPECT_NE(source.find("<Count QB=\"2\">4</Count>"), std::string::npos) << source;
    EXPECT_NE(source.find("<Base models=\"QB\">36</Base>"), std::string::npos) << source;
    EXPECT_NE(source.find("<Item id=\"1\" models=\"QB\">"), std::string::npos) << source;
    EXPECT_NE(source.find("<!-- Definition of {model} -->"), std::string::npos) << source;
    for (const auto& [model, pair] : copies) {
        EXPECT_EQ(Derived("en", model), pair.first) << model;
        EXPECT_EQ(Derived("cn", model), Gb2312(pair.second)) << model;
    }
}

TEST_F(MergeFixture, CopiesThatDisagreeInShapeAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        bool bothCopies = false;
    };
    const Case cases[] = {
        {"an element of another name", "<Count>4</Count>", "<Number>4</Number>"},
        {"an attribute of another value", "id=\"1\"", "id=\"2\""},
        {"an element more", "<Empty/>", "<Empty/><Extra/>"},
        {"another layout", "\t<Count>", "  <Count>"},
        {"text where an element stands", "<Code>7</Code>", "7"},
        {"an attribute the source uses for itself", "id=\"1\"", "models=\"1\"", true},
        {"a comment that reads as one for some copies only", "<!-- Definition", "<!--en: Definition", true},
    };
    for (const Case& c : cases) {
        Put("source.xml", "before");
        const std::string en = Put("en.xml", c.bothCopies ? Replaced(k_english, c.from, c.to) : k_english);
        const std::string cn = Put("cn.xml", Gb2312(Replaced(k_chinese, c.from, c.to)));
        EXPECT_NE(RunTool(Quoted(TARVIK_DEF_MERGE) + " " + Quoted(Source()) + " " + Quoted(en) + " " + Quoted(cn)), 0)
            << c.what;
        EXPECT_EQ(Read(Source()), "before") << c.what;
    }
}
