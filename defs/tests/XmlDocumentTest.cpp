#include "defs/XmlDocument.h"

#include "StderrCapture.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <cstdlib>

using defs::CXmlDocument;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool ok;
    const char* utf8;        // the expected text of <r> when ok
    const char* encoding;    // the declared name kept
};

std::string Gb2312Doc(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?><r>" + body + "</r>";
}

} // namespace

TEST(XmlDocument, DecodesByTheDeclaredEncoding)
{
    const DecodeCase cases[] = {
        {"gb2312", Gb2312Doc("\xD6\xD0\xCE\xC4"), true, "中文", "gb2312"},
        {"gbk beyond gb2312", Gb2312Doc("\x81\x40"), true, "丂", "gb2312"},
        {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>", true, "café", "ISO-8859-1"},
        {"utf8 without declaration", "<r>中文</r>", true, "中文", ""},
        {"utf8 with bom", "\xEF\xBB\xBF<r>x</r>", true, "x", ""},
        {"utf16le with bom", std::string("\xFF\xFE<\0r\0>\0y\0<\0/\0r\0>\0", 18), true, "y", "UTF-16"},
        {"invalid gb2312 bytes", Gb2312Doc("\xD6"), false, nullptr, nullptr},
        {"invalid utf8", "<r>\xC3</r>", false, nullptr, nullptr},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"ebcdic\"?><r/>", false, nullptr, nullptr},
        {"unclosed declaration", "<?xml version=\"1.0\" encoding=\"gb2312\"", false, nullptr, nullptr},
        {"big-endian utf16", std::string("\xFE\xFF\0<\0r\0/\0>", 10), false, nullptr, nullptr},
    };
    for (const DecodeCase& c : cases) {
        CXmlDocument doc;
        bool ok = doc.Parse(c.bytes);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << doc.LastError();
        if (ok) {
            EXPECT_EQ(CXmlDocument::NodeText(doc.Root()), c.utf8) << c.name;
            EXPECT_EQ(doc.Encoding(), c.encoding) << c.name;
        } else {
            EXPECT_FALSE(doc.IsOpen()) << c.name;
            EXPECT_FALSE(doc.LastError().empty()) << c.name;
        }
    }
}

TEST(XmlDocument, MalformedTextFailsWithTheLineAndPrintsNothing)
{
    ASSERT_EQ(g_fCaptureStderr([] { std::fputs("probe", stderr); }), "probe");
    CXmlDocument doc;
    bool ok = true;
    std::string printed = g_fCaptureStderr([&] { ok = doc.Parse("<a>\n<b>\n</a>"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "");
    EXPECT_NE(doc.LastError().find("line"), std::string::npos) << doc.LastError();
}

// A document written on one line: its line says little, its column where the fault is.
TEST(XmlDocument, AFaultOnALongLineIsPlacedByItsColumn)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<a>" + std::string(500, ' ') + "<b>";
    CXmlDocument doc;
    ASSERT_FALSE(doc.Parse(head + "</c></a>"));
    const std::string lead = "XML parse error: line 2, column ";
    ASSERT_EQ(doc.LastError().rfind(lead, 0), 0u) << doc.LastError();
    const long column = std::strtol(doc.LastError().c_str() + lead.size(), nullptr, 10);
    const long fault = static_cast<long>(head.size() - head.find('\n'));  // the column just after "<b>"
    EXPECT_GE(column, fault) << doc.LastError();
    EXPECT_LE(column, fault + 8) << doc.LastError();
    EXPECT_EQ(doc.LastFaultLine(), 2);
}

TEST(XmlDocument, InvalidPathFailsAndPrintsNothing)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse("<a><b>1</b></a>"));
    std::vector<defs::XmlNode> nodes;
    bool ok = true;
    std::string printed = g_fCaptureStderr([&] { ok = doc.SelectNodes(nullptr, "//a[", nodes); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "");
    // A path that is a number, not a node set, is no selection either.
    EXPECT_FALSE(doc.SelectNodes(nullptr, "count(//b)", nodes));
    EXPECT_TRUE(doc.SelectNodes(nullptr, "//b", nodes));
    EXPECT_EQ(nodes.size(), 1u);
}

TEST(XmlDocument, ExternalEntitiesAreNeverFetched)
{
    CXmlDocument doc;
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r>a&x;b</r>";
    std::string printed = g_fCaptureStderr([&] { doc.Parse(text); });
    EXPECT_EQ(printed, "");
    ASSERT_TRUE(doc.IsOpen()) << doc.LastError();
    EXPECT_EQ(CXmlDocument::NodeText(doc.Root()), "ab");
}

TEST(XmlDocument, BlankTextBetweenElementsIsDroppedAndTextsAreTrimmed)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse("<r>\n  <a>  x y \n</a>\n  <b/>\n</r>"));
    int children = 0;
    for (defs::XmlNode n = doc.Root()->children; n; n = n->next)
        ++children;
    EXPECT_EQ(children, 2);
    EXPECT_EQ(CXmlDocument::NodeText(CXmlDocument::ChildElement(doc.Root(), "a")), "x y");
}

TEST(XmlDocument, SerializeKeepsTheDeclaredEncoding)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse(Gb2312Doc("\xD6\xD0\xCE\xC4")));
    std::string bytes;
    ASSERT_TRUE(doc.Serialize(bytes));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\xD6\xD0\xCE\xC4"), std::string::npos);
    CXmlDocument again;
    ASSERT_TRUE(again.Parse(bytes));
    EXPECT_EQ(CXmlDocument::NodeText(again.Root()), "中文");
}

TEST(XmlDocument, SerializeWritesCharactersLatin1CannotHoldAsReferences)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r>x</r>"));
    ASSERT_TRUE(doc.AppendChild(doc.Root(), doc.NewText("中")));
    std::string bytes;
    ASSERT_TRUE(doc.Serialize(bytes));
    CXmlDocument again;
    ASSERT_TRUE(again.Parse(bytes)) << again.LastError();
    EXPECT_EQ(CXmlDocument::NodeText(again.Root()), "x中");
}

TEST(XmlDocument, LeadingNumbersReadLikeTheCLibrary)
{
    struct Case { const char* text; long long value; };
    const Case cases[] = {
        {" 12ab", 12}, {"abc", 0}, {"", 0}, {"-10000", -10000}, {"+7", 7}, {"\t\n 42", 42},
        {"4294967295", 4294967295LL}, {"99999999999999999999999", 9223372036854775807LL}, {"- 5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defs::g_fParseLeadingNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(defs::g_fParseLeadingInt("99999999999"), 2147483647);
    EXPECT_EQ(defs::g_fParseLeadingInt("-99999999999"), -2147483647 - 1);
}

// A compiled expression is kept and answers for any context and for a
// document parsed later; one that does not compile fails every time.
TEST(XmlDocument, KeptExpressionsAnswerForEveryContextAndLaterDocuments)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse("<a><b><c>1</c></b><b><c>2</c><c>3</c></b></a>"));
    std::vector<defs::XmlNode> sections;
    ASSERT_TRUE(doc.SelectNodes(nullptr, "//a/b", sections));
    ASSERT_EQ(sections.size(), 2u);
    std::vector<defs::XmlNode> nodes;
    ASSERT_TRUE(doc.SelectNodes(sections[0], "c", nodes));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(CXmlDocument::NodeText(nodes[0]), "1");
    ASSERT_TRUE(doc.SelectNodes(sections[1], "c", nodes));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(CXmlDocument::NodeText(nodes[1]), "3");

    ASSERT_TRUE(doc.Parse("<a><b><c>9</c></b></a>"));
    ASSERT_TRUE(doc.SelectNodes(nullptr, "//a/b", sections));
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_TRUE(doc.SelectNodes(sections[0], "c", nodes));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(CXmlDocument::NodeText(nodes[0]), "9");

    for (int pass = 0; pass < 2; ++pass) {
        bool ok = true;
        std::string printed = g_fCaptureStderr([&] { ok = doc.SelectNodes(nullptr, "//a[", nodes); });
        EXPECT_FALSE(ok) << pass;
        EXPECT_EQ(printed, "") << pass;
        EXPECT_FALSE(doc.LastError().empty()) << pass;
    }
}
