// The build tool that writes each language's copy of a two-language
// definition source: run for real on sources in a temporary folder.

#include "defs/XmlDocument.h"

#include "platform/AtomicFile.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

const char* const k_source = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!-- 说明 -->\n"
                             "<Modules><Group cn-name=\"组\"><!-- 模块 --><A><item id=\"1\" en=\"Close\" cn=\"关闭\"/></A>"
                             "<B><x>2</x></B><C/></Group></Modules>\n";

class DeriveFixture : public ::testing::Test {
protected:
    // Writes the source and runs the tool; its exit code.
    int Derive(const std::string& source, const char* language, const char* encoding, const char* omit = "",
               const std::string& model = "")
    {
        std::ofstream(m_dir.File("source.xml"), std::ios::binary) << source;
        std::string command = std::string("'") + TARVIK_DEF_DERIVE + "' '" + m_dir.File("source.xml") + "' '" +
                              Out() + "' " + language + " " + encoding + " '" + omit + "'" +
                              (model.empty() ? "" : " '--model=" + model + "'") + " 2>/dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return m_dir.File("out.xml"); }
    std::string Written() const
    {
        std::string bytes;
        platform::g_fReadWholeFile(Out(), bytes, nullptr);
        return bytes;
    }

    CTestTempDir m_dir;
};

} // namespace

TEST_F(DeriveFixture, EachLanguageGetsItsTextsNamesAndComments)
{
    ASSERT_EQ(Derive(k_source, "en", "iso-8859-1", "C"), 0);
    std::string english = Written();
    EXPECT_EQ(english.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u) << english;
    defs::CXmlDocument doc;
    ASSERT_TRUE(doc.Parse(english)) << doc.LastError();
    EXPECT_EQ(english.find("<!--"), std::string::npos);
    EXPECT_NE(english.find("<item id=\"1\">Close</item>"), std::string::npos) << english;
    EXPECT_NE(english.find("<Group>"), std::string::npos);
    EXPECT_EQ(english.find("<C"), std::string::npos);    // left out
    EXPECT_EQ(english.find("en="), std::string::npos);

    ASSERT_EQ(Derive(k_source, "cn", "gb2312"), 0);
    defs::CXmlDocument chinese;
    ASSERT_TRUE(chinese.Parse(Written())) << chinese.LastError();
    EXPECT_EQ(chinese.Encoding(), "gb2312");
    std::vector<defs::XmlNode> nodes;
    ASSERT_TRUE(chinese.SelectNodes(nullptr, "/Modules/组/A/item", nodes));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(defs::CXmlDocument::NodeText(nodes[0]), "关闭");
    EXPECT_TRUE(chinese.SelectSingleNode(nullptr, "/Modules/组/C"));
    EXPECT_TRUE(chinese.SelectSingleNode(nullptr, "/Modules/组/comment()"));
}

TEST_F(DeriveFixture, UnsoundSourcesStopTheBuildAndWriteNothing)
{
    struct Case {
        const char* what;
        std::string source;
        const char* language;
        const char* omit;
    };
    const Case cases[] = {
        {"an entry to leave out that does not exist", k_source, "en", "Z"},
        {"a text in one language only", "<M><G><A en=\"x\"/></G></M>", "cn", ""},
        {"Chinese text in the English copy", "<M><G><A>关闭</A></G></M>", "en", ""},
        {"not well-formed", "<M><G></M>", "en", ""},
        {"an unknown language", "<M/>", "de", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(Out(), std::ios::binary) << "before";
        EXPECT_NE(Derive(c.source, c.language, "iso-8859-1", c.omit), 0) << c.what;
        EXPECT_EQ(Written(), "before") << c.what;
    }
}

// A source of two models, laid out as the copies are: each model's copy in
// each language keeps the source's line breaks, takes its own values and
// leaves out what only the other model has.
const char* const k_family = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!--en: Hardware of {model} -->\n"
                             "<!--cn: {model}的硬件 -->\n"
                             "<HW comments=\"both\" layout=\"kept\" models=\"QA QB\">\n"
                             "\t<Count QB=\"2\">4</Count><!-- ports -->\n"
                             "\t<Base models=\"QB\">36</Base><!--QB en: base --><!--QB cn: 基址 -->\n"
                             "\t<Int id=\"8\" models=\"QA\"><Use>1</Use><Text en=\"send\" cn=\"发送\"/></Int>\n"
                             "\t<Int id=\"8\" models=\"QB\"><Use>0</Use><Text en=\"reserved\" cn=\"保留\"/></Int>\n"
                             "\t<Name QA=\"\">x</Name>\n"
                             "</HW>\n";

TEST_F(DeriveFixture, EachModelOfAFamilyGetsItsOwnCopyInEachLanguage)
{
    struct Case {
        const char* model;
        const char* language;
        const char* encoding;
        std::string expected;
    };
    const Case cases[] = {
        {"QA", "en", "iso-8859-1",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!-- Hardware of QA -->\n<HW>\n"
         "\t<Count>4</Count><!-- ports -->\n"
         "\t<Int id=\"8\"><Use>1</Use><Text>send</Text></Int>\n"
         "\t<Name/>\n</HW>\n"},
        {"QB", "en", "iso-8859-1",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!-- Hardware of QB -->\n<HW>\n"
         "\t<Count>2</Count><!-- ports -->\n"
         "\t<Base>36</Base><!-- base -->\n"
         "\t<Int id=\"8\"><Use>0</Use><Text>reserved</Text></Int>\n"
         "\t<Name>x</Name>\n</HW>\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Derive(k_family, c.language, c.encoding, "", c.model), 0) << c.model;
        EXPECT_EQ(Written(), c.expected) << c.model;
    }
    ASSERT_EQ(Derive(k_family, "cn", "gb2312", "", "QB"), 0);
    defs::CXmlDocument chinese;
    ASSERT_TRUE(chinese.Parse(Written(), true)) << chinese.LastError();
    std::vector<defs::XmlNode> comments;
    ASSERT_TRUE(chinese.SelectNodes(nullptr, "//comment()", comments));
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(defs::CXmlDocument::NodeContent(comments[0]), " QB的硬件 ");
    EXPECT_EQ(defs::CXmlDocument::NodeContent(comments[2]), " 基址 ");
    EXPECT_EQ(defs::CXmlDocument::NodeText(chinese.SelectSingleNode(nullptr, "/HW/Int/Text")), "保留");
}

// A source says what it is and how its copies are rewritten in comments of
// its own, which no copy carries: in either language, of either kind of
// source, whatever the root says of comments.
TEST_F(DeriveFixture, TheSourcesOwnCommentsGoToNoCopy)
{
    const std::string note = "<!--source: edit me; the copies are written from me -->\n";
    const std::string plain = std::string(k_source).insert(std::string(k_source).find('\n') + 1, note);
    const std::string family = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + note +
                               "<HW comments=\"both\" layout=\"kept\" models=\"QA QB\">\n"
                               "\t<!--source: this value is QB's alone -->\n\t<Count QB=\"2\">4</Count>\n</HW>\n";
    for (const char* language : {"en", "cn"}) {
        SCOPED_TRACE(language);
        const char* encoding = std::string(language) == "en" ? "iso-8859-1" : "gb2312";
        ASSERT_EQ(Derive(plain, language, encoding), 0);
        EXPECT_EQ(Written().find("source"), std::string::npos) << Written();
        EXPECT_EQ(Written().find("copies"), std::string::npos) << Written();
        ASSERT_EQ(Derive(family, language, encoding, "", "QB"), 0);
        EXPECT_EQ(Written(), std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                                 "\"?>\n<HW>\n\t<Count>2</Count>\n</HW>\n");
    }
    // A comment that only looks like one ("source of" without the colon) goes on.
    ASSERT_EQ(Derive(std::string(k_source).insert(std::string(k_source).find('\n') + 1, "<!--source of it-->\n"), "cn",
                     "gb2312"),
              0);
    EXPECT_NE(Written().find("source of it"), std::string::npos) << Written();
    // No model may take the selector's name.
    EXPECT_NE(Derive("<?xml version=\"1.0\"?>\n<HW models=\"QA source\"><A/></HW>\n", "en", "iso-8859-1", "", "QA"),
              0);
}

TEST_F(DeriveFixture, UnsoundFamilySourcesStopTheBuildAndWriteNothing)
{
    struct Case {
        const char* what;
        std::string source;
        const char* model;
    };
    const Case cases[] = {
        {"no model asked for", k_family, ""},
        {"a model the root does not declare", k_family, "QC"},
        {"a model asked of a source of one model", "<M><G/></M>", "QA"},
        {"an element for an undeclared model", "<M models=\"QA\"><G models=\"QZ\"/></M>", "QA"},
        {"a model value on an element that holds elements", "<M models=\"QA\"><G QA=\"1\"><x/></G></M>", "QA"},
        {"model values beside language texts", "<M models=\"QA\"><G QA=\"1\" en=\"a\" cn=\"b\"/></M>", "QA"},
        {"a layout that is not kept", "<M layout=\"tidy\"><G/></M>", ""},
        {"comments that are not both", "<M comments=\"some\"><G/></M>", ""},
        {"a model declared twice", "<M models=\"QA QA\"><G/></M>", "QA"},
    };
    for (const Case& c : cases) {
        std::ofstream(Out(), std::ios::binary) << "before";
        EXPECT_NE(Derive(c.source, "en", "iso-8859-1", "", c.model), 0) << c.what;
        EXPECT_EQ(Written(), "before") << c.what;
    }
}
