// The message catalogue and its reader: the delivered catalogue's entries,
// the reader's lookups and failures, and the error centre's use of it.

#include "defs/ErrorCatalogue.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "defs/MessageCodes.h"
#include "defs/XmlDocument.h"

#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

struct ReleaseErr {
    void operator()(IErrorLexer* reader) const
    {
        if (reader)
            reader->ReleaseLexer();
    }
};
using ErrPtr = std::unique_ptr<IErrorLexer, ReleaseErr>;

ErrPtr Catalogue()
{
    ILexerCreater creater;
    return ErrPtr(creater.CreateErrorLexer());
}

ErrPtr FromText(const std::string& text)
{
    ILexerCreater creater;
    return ErrPtr(creater.CreateErrorLexer(text));
}

TEST(MessageCatalogue, VariantsOfACodeAreChosenById)
{
    ErrPtr reader = Catalogue();
    ASSERT_TRUE(reader);
    std::string text;
    EXPECT_EQ(reader->GetMessageString("W2001", text, 2), 1);
    EXPECT_EQ(text, "%s通讯命令执行正确，%s成功的元件【%s】，%s失败的元件【%s】");
    text = "unchanged";
    EXPECT_EQ(reader->GetMessageString("W2001", text, 3), 1);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(reader->GetMessageString("W2003", text, 1), 1);
    EXPECT_EQ(text, "%s通讯命令超时，%s的元件为【%s】");
    EXPECT_EQ(reader->GetMessageString("E0001", text, 0), 1);
    EXPECT_EQ(text, "%s:输入了错误的指令");
    EXPECT_EQ(reader->GetMessageString("E0113", text, 0), 1);
    EXPECT_EQ(text, "程序编译后的步数超过PLC的容量限制");
}

TEST(MessageCatalogue, KindsAndPagesFollowTheCodeGroups)
{
    ErrPtr reader = Catalogue();
    ASSERT_TRUE(reader);
    struct Case {
        const char* code;
        unsigned type;
        unsigned page;
    } cases[] = {
        {"W0000", 2, 2}, {"W2001", 2, 1}, {"W2009", 2, 1}, {"W2010", 1, 2}, {"W2012", 2, 1},
        {"E0000", 1, 2}, {"E0120", 1, 2}, {"E1000", 1, 3}, {"E1100", 1, 3}, {"E1122", 1, 3},
        {"E1123", 1, 2}, {"E1130", 1, 2}, {"E1146", 1, 2},
    };
    for (const Case& c : cases) {
        unsigned type = 0, page = 0, level = 0;
        EXPECT_EQ(reader->GetMsgType(c.code, type, 0), 1) << c.code;
        EXPECT_EQ(reader->GetDisplayPage(c.code, page, 0), 1) << c.code;
        EXPECT_EQ(reader->GetMsgLevel(c.code, level, 0), 1) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_EQ(page, c.page) << c.code;
        EXPECT_EQ(level, 1u) << c.code;
    }
}

// Every code the system raises (the one list, defs/MessageCodes.h) has its
// first wording in the catalogue, with a kind, a page of the output pane and
// a level.
TEST(MessageCatalogue, EveryReportedCodeHasAnEntry)
{
    ErrPtr reader = Catalogue();
    ASSERT_TRUE(reader);
    for (const msgcode::structMessageCode& entry : msgcode::k_aAllCodes) {
        const std::string what = std::string(entry.szCode) + " (msgcode::" + entry.szName + ")";
        std::string text;
        unsigned type = 0, page = 0, level = 0;
        reader->GetMessageString(entry.szCode, text, 0);
        reader->GetMsgType(entry.szCode, type, 0);
        reader->GetDisplayPage(entry.szCode, page, 0);
        reader->GetMsgLevel(entry.szCode, level, 0);
        EXPECT_FALSE(text.empty()) << what;
        EXPECT_TRUE(type == 1 || type == 2) << what << " kind " << type;
        EXPECT_TRUE(page >= 1 && page <= 3) << what << " page " << page;
        EXPECT_EQ(level, 1u) << what;
    }
}

// Every entry the catalogue holds, raised or not, is complete: a variant
// number, a text, a kind, a page and a level.
TEST(MessageCatalogue, EveryEntryIsComplete)
{
    defs::CXmlDocument catalogue;
    ASSERT_TRUE(catalogue.Parse(defs::g_fErrorCatalogueText())) << catalogue.LastError();
    ASSERT_EQ(defs::CXmlDocument::NodeName(catalogue.Root()), "ERROR");
    static const std::regex code("[EW][0-9]{4}");
    const std::vector<defs::XmlNode> entries = defs::CXmlDocument::ChildElements(catalogue.Root());
    EXPECT_FALSE(entries.empty());
    for (defs::XmlNode entry : entries) {
        const std::string name = defs::CXmlDocument::NodeName(entry);
        std::string id;
        EXPECT_TRUE(std::regex_match(name, code)) << name;
        EXPECT_TRUE(defs::CXmlDocument::Attribute(entry, "id", id)) << name;
        auto child = [&](const char* field) {
            defs::XmlNode node = defs::CXmlDocument::ChildElement(entry, field);
            return node ? defs::CXmlDocument::NodeText(node) : std::string();
        };
        const std::string what = name + " id " + id;
        EXPECT_FALSE(child("Message").empty()) << what;
        EXPECT_TRUE(child("MsgType") == "1" || child("MsgType") == "2") << what;
        EXPECT_TRUE(child("DisplayPage") == "1" || child("DisplayPage") == "2" || child("DisplayPage") == "3") << what;
        EXPECT_EQ(child("MsgLevel"), "1") << what;
    }
}

TEST(MessageCatalogueReader, ACatalogueWithAnotherRootAnswersNothing)
{
    ErrPtr reader = FromText("<?xml version=\"1.0\"?><MESSAGES><E0001 id=\"0\"><Message>x</Message>"
                             "<MsgType>1</MsgType></E0001></MESSAGES>");
    ASSERT_TRUE(reader);
    std::string text = "unchanged";
    unsigned value = 7;
    EXPECT_EQ(reader->GetMessageString("E0001", text, 0), 0);
    EXPECT_EQ(reader->GetMsgType("E0001", value, 0), 0);
    EXPECT_EQ(reader->GetDisplayPage("E0001", value, 0), 0);
    EXPECT_EQ(reader->GetMsgLevel("E0001", value, 0), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(value, 7u);

    ErrPtr empty = FromText("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetMessageString("E0001", text, 0), 0);

    ILexerCreater creater;
    EXPECT_EQ(creater.CreateErrorLexer("<ERROR><E0001 id=\"0\">"), nullptr);
    EXPECT_NE(creater.LastError().find("message catalogue"), std::string::npos);
}

TEST(MessageCatalogueReader, EntriesWithoutIdAndRepeatedEntries)
{
    ErrPtr reader = FromText(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><ERROR>"
        "<E0001><Message>no id</Message><MsgType>1</MsgType></E0001>"
        "<E0002 id=\"0\"><Message>first</Message><MsgType>1</MsgType><DisplayPage>2</DisplayPage></E0002>"
        "<E0002 id=\"0\"><Message>second</Message><MsgType>2</MsgType><DisplayPage>3</DisplayPage></E0002>"
        "</ERROR>");
    ASSERT_TRUE(reader);
    std::string text;
    unsigned type = 0, page = 0;
    EXPECT_EQ(reader->GetMessageString("E0001", text, 0), 0);
    EXPECT_EQ(reader->GetMsgType("E0001", type, 0), 0);
    EXPECT_EQ(reader->GetMessageString("E0002", text, 0), 1);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(reader->GetMsgType("E0002", type, 0), 1);
    EXPECT_EQ(type, 2u);
    EXPECT_EQ(reader->GetDisplayPage("E0002", page, 0), 1);
    EXPECT_EQ(page, 3u);
    // Codes are element names only: no other query reaches the catalogue.
    text = "unchanged";
    EXPECT_EQ(reader->GetMessageString("E0002 | //E0001", text, 0), 1);
    EXPECT_EQ(reader->GetMessageString("*", text, 0), 1);
    EXPECT_EQ(text, "unchanged");
}

TEST(MessageCatalogueSource, TheErrorCentreShowsCatalogueTexts)
{
    ILexerCreater creater;
    CErrorTextSource source(creater.CreateErrorLexer());
    std::string format = "unchanged";
    int kind = 0;
    EXPECT_TRUE(source.FindErrorText("W2001", 1, format, kind));
    EXPECT_EQ(format, "%s通讯命令执行正确，%s的元件为【%s】");
    EXPECT_EQ(kind, 2);
    format = "unchanged";
    EXPECT_FALSE(source.FindErrorText("E9999", 0, format, kind));
    EXPECT_FALSE(source.FindErrorText("W2001", 3, format, kind));
    EXPECT_EQ(format, "unchanged");
    int page = 0;
    EXPECT_TRUE(source.FindDisplayPage("E1100", 0, page));
    EXPECT_EQ(page, 3);

    CErrorCenter::SetErrorTextSource(&source);
    structErrorMessage record;
    record.strCode = "E0001";
    EXPECT_TRUE(CErrorCenter::GetMessage(record));
    EXPECT_EQ(record.strMessage, "%s:输入了错误的指令");
    EXPECT_EQ(CErrorCenter::FormatMessageText(record.strMessage, "LDX", 0, false), "LDX:输入了错误的指令");
    CErrorCenter::SetErrorTextSource(nullptr);

    CErrorTextSource none(nullptr);
    EXPECT_FALSE(none.FindErrorText("E0001", 0, format, kind));
}

TEST(MessageCatalogueSource, TheCatalogueIsCarriedByTheLibrary)
{
    std::string_view text = defs::g_fErrorCatalogueText();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"gb2312\"?>"));
}

} // namespace
