// The message catalogue and its reader: the delivered catalogue's entries,
// the reader's lookups and failures, and the error centre's use of it.

#include "defs/ErrorCatalogue.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"

#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

#include <memory>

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

// Every code the compiler, the conversion and the communication report has a text.
TEST(MessageCatalogue, EveryReportedCodeHasAnEntry)
{
    ErrPtr reader = Catalogue();
    ASSERT_TRUE(reader);
    std::vector<std::string> codes = {"W0000"};
    auto range = [&codes](char letter, int first, int last) {
        for (int n = first; n <= last; ++n) {
            char code[8];
            std::snprintf(code, sizeof code, "%c%04d", letter, n);
            codes.push_back(code);
        }
    };
    range('W', 2001, 2012);
    range('E', 0, 28);
    range('E', 30, 32);
    range('E', 35, 37);
    range('E', 39, 50);
    range('E', 52, 52);
    range('E', 54, 56);
    range('E', 60, 72);
    range('E', 74, 82);
    range('E', 84, 91);
    range('E', 113, 113);
    range('E', 115, 127);
    range('E', 1000, 1010);
    range('E', 1112, 1125);
    range('E', 1127, 1146);
    for (const std::string& code : codes) {
        std::string text;
        unsigned type = 0;
        reader->GetMessageString(code.c_str(), text, 0);
        reader->GetMsgType(code.c_str(), type, 0);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_TRUE(type == 1 || type == 2) << code;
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
