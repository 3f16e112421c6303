/*
 * Pins down how the XML reader class answers queries, builds documents and saves them. A reader
 * must first be given a document with CreateDocument; only then can text or a file be loaded,
 * elements added and queries made. Calls return 1 for success and 0 for failure, and the tests
 * preset their outputs to values such as "kept" or 99 to see that a failed query writes nothing. A
 * failed load takes the document away, after which loading and querying fail too. The fixture
 * gives each test its own reader with an empty document, while the lifecycle test starts from a
 * bare one.
 */
#include "defs/LexerEx.h"

#include "StderrCapture.h"
#include "TestTempDir.h"

#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

namespace {

class LexerEx : public ::testing::Test {
protected:
    // Without this step each LoadXML in the tests below would return 0.
    void SetUp() override { ASSERT_EQ(m_lexer.CreateDocument(), 1); }
    CLexerEx m_lexer;
};

// Two items share the id 1 on purpose, so a lookup by id has to choose between them.
const char* k_szIds =
    "<ROOT>"
    "<Item id=\"0\"><Value>10</Value><Name>zero</Name></Item>"
    "<Item id=\"1\"><Value>11</Value><Name>first one</Name></Item>"
    "<Item id=\"1\"><Value>12</Value><Name>second one</Name></Item>"
    "</ROOT>";

} // namespace

TEST_F(LexerEx, NumberByIdTakesTheLastMatchAndTextByIdTheFirst)
{
    ASSERT_EQ(m_lexer.LoadXML(k_szIds), 1);
    unsigned number = 0;
    std::string text;
    // Ids need not be unique, and the two lookups choose differently: of the items with id 1, the
    // number comes from the last (12) and the text from the first ("first one").
    EXPECT_EQ(m_lexer.GetNumberById(nullptr, "//ROOT/Item", "Value", 1, number), 1);
    EXPECT_EQ(number, 12u);
    EXPECT_EQ(m_lexer.GetTextById(nullptr, "//ROOT/Item", "Name", 1, text), 1);
    EXPECT_EQ(text, "first one");

    // No match: success, outputs untouched.
    number = 99;
    text = "kept";
    // A return of 1 does not mean that something was found. A caller that must know has to preset
    // the output, as done here.
    EXPECT_EQ(m_lexer.GetNumberById(nullptr, "//ROOT/Item", "Value", 5, number), 1);
    EXPECT_EQ(m_lexer.GetTextById(nullptr, "//ROOT/Item", "Name", 5, text), 1);
    EXPECT_EQ(number, 99u);
    EXPECT_EQ(text, "kept");
    // An empty selection is a success as well.
    EXPECT_EQ(m_lexer.GetNumberById(nullptr, "//ROOT/Nothing", "Value", 0, number), 1);
}

// The item without an id comes first and ends the search with 0, so the item with id 3 behind it
// is not reached, although it would match.
TEST_F(LexerEx, ANodeWithoutIdBeforeTheMatchFailsBothLookups)
{
    ASSERT_EQ(m_lexer.LoadXML("<ROOT><Item><Value>1</Value></Item><Item id=\"3\"><Value>7</Value></Item></ROOT>"), 1);
    unsigned number = 99;
    std::string text = "kept";
    EXPECT_EQ(m_lexer.GetNumberById(nullptr, "//ROOT/Item", "Value", 3, number), 0);
    EXPECT_EQ(m_lexer.GetTextById(nullptr, "//ROOT/Item", "Value", 3, text), 0);
    EXPECT_EQ(number, 99u);
    EXPECT_EQ(text, "kept");
}

TEST_F(LexerEx, MalformedTextLeavesNoDocumentAndEveryQueryFails)
{
    ASSERT_EQ(m_lexer.LoadXML(k_szIds), 1);
    int result = 1;
    // Standard error is captured because the parse error must reach the caller through LastError
    // alone, with nothing printed.
    std::string printed = g_fCaptureStderr([&] { result = m_lexer.LoadXML("<ROOT><Item></ROOT>"); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed, "");
    EXPECT_FALSE(m_lexer.HasDocument());
    EXPECT_NE(m_lexer.LastError().find("XML parse error"), std::string::npos) << m_lexer.LastError();

    std::string text = "kept";
    unsigned number = 99;
    EXPECT_EQ(m_lexer.GetNodeText(nullptr, "//ROOT", text), 0);
    EXPECT_EQ(m_lexer.GetNodeNumber(nullptr, "//ROOT/Item/Value", number), 0);
    EXPECT_EQ(m_lexer.GetNumberById(nullptr, "//ROOT/Item", "Value", 0, number), 0);
    EXPECT_EQ(m_lexer.GetTextById(nullptr, "//ROOT/Item", "Name", 0, text), 0);
    EXPECT_EQ(m_lexer.AppendElement("A", "x", ""), 0);
    // The text is valid and was loaded at the start of this test. It fails now because the
    // malformed load left no document to load into.
    EXPECT_EQ(m_lexer.LoadXML(k_szIds), 0) << "a reader without a document loads nothing";
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 99u);
}

TEST_F(LexerEx, NumbersReadTheirLeadingDigits)
{
    ASSERT_EQ(m_lexer.LoadXML("<R><A> 12ab</A><B>abc</B><C>-3</C><D></D></R>"), 1);
    struct Case { const char* path; unsigned value; };
    // Leading blanks are skipped and reading stops at the first character that is no digit: "
    // 12ab" gives 12. Text without digits and an empty element give 0, and -3 wraps round to the
    // unsigned value.
    const Case cases[] = {{"//R/A", 12u}, {"//R/B", 0u}, {"//R/C", static_cast<unsigned>(-3)}, {"//R/D", 0u}};
    for (const Case& c : cases) {
        // Set to 77 before each query so that a 0 that was read differs from an output left alone.
        unsigned number = 77;
        EXPECT_EQ(m_lexer.GetNodeNumber(nullptr, c.path, number), 1) << c.path;
        EXPECT_EQ(number, c.value) << c.path;
    }
    unsigned number = 77;
    // An absent node is a failure, unlike an empty one, which reads as 0 with success.
    EXPECT_EQ(m_lexer.GetNodeNumber(nullptr, "//R/Missing", number), 0);
    EXPECT_EQ(number, 77u);
    int value = 0;
    EXPECT_EQ(CLexerEx::GetNodeInt(nullptr, value), 0);
}

TEST_F(LexerEx, NodeTextIsAllCharacterDataBelowTheNode)
{
    ASSERT_EQ(m_lexer.LoadXML("<R><A>one<B>two</B></A></R>"), 1);
    std::string text;
    // The text of nested elements is joined in document order: "one" from A itself and "two" from
    // B inside it.
    EXPECT_EQ(m_lexer.GetNodeText(nullptr, "//R/A", text), 1);
    EXPECT_EQ(text, "onetwo");
    EXPECT_EQ(m_lexer.GetNodeText(nullptr, "", text), 1) << "an empty path names the document";
    EXPECT_EQ(text, "onetwo");
}

TEST_F(LexerEx, AppendElementBuildsADocumentWithOneRoot)
{
    // An empty parent path places the element at the top as the root, which works only once.
    EXPECT_EQ(m_lexer.AppendElement("project", "", ""), 1);
    EXPECT_EQ(m_lexer.AppendElement("other", "", ""), 0) << "a document has one root";
    EXPECT_EQ(m_lexer.AppendElement("Name", "Tarvik 中文", "//project"), 1);
    // Fails because no node matches the parent path. The next call has a valid parent but a name
    // with a space, which XML does not allow.
    EXPECT_EQ(m_lexer.AppendElement("Name", "x", "//nowhere"), 0);
    EXPECT_EQ(m_lexer.AppendElement("bad name", "x", "//project"), 0);
    std::string text;
    EXPECT_EQ(m_lexer.GetNodeText(nullptr, "//project/Name", text), 1);
    EXPECT_EQ(text, "Tarvik 中文");
}

TEST_F(LexerEx, SaveAppendsOneLineBreakEachTime)
{
    CTestTempDir dir;
    // The text is given as gb2312 bytes, matching the encoding its declaration names.
    ASSERT_EQ(m_lexer.LoadXML("<?xml version=\"1.0\" encoding=\"gb2312\"?><ROOT><A>\xD6\xD0</A></ROOT>"), 1);
    std::string path = dir.File("saved.xml");
    ASSERT_EQ(m_lexer.Save(path.c_str()), 1);
    // Saving changes the document it writes: each call adds a line break before the root's end
    // tag. Two saves therefore leave exactly two, which the next checks test from both sides.
    ASSERT_EQ(m_lexer.Save(path.c_str()), 1);
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, bytes));
    EXPECT_NE(bytes.find("</A>\n\n</ROOT>"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("</A>\n\n\n"), std::string::npos) << bytes;
    // A search from the back limited to position 0 is a test for "starts with": the declaration
    // and its encoding must survive saving.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"gb2312\"?>", 0), 0u) << bytes;

    CLexerEx again;
    ASSERT_EQ(again.CreateDocument(), 1);
    ASSERT_EQ(again.Load(path.c_str()), 1) << again.LastError();
    std::string text;
    EXPECT_EQ(again.GetNodeText(nullptr, "//ROOT/A", text), 1);
    // The reloaded text is compared in the encoding of this source, so the gb2312 bytes were
    // converted while loading.
    EXPECT_EQ(text, "中");
}

TEST_F(LexerEx, SaveIntoAMissingFolderFailsAndLeavesNothing)
{
    CTestTempDir dir;
    ASSERT_EQ(m_lexer.LoadXML("<ROOT/>"), 1);
    std::string path = dir.File("no/such/folder/x.xml");
    // Saving does not create the folders that are missing from the path.
    EXPECT_EQ(m_lexer.Save(path.c_str()), 0);
    EXPECT_EQ(m_lexer.Save(""), 0);
}

TEST_F(LexerEx, LoadOfAMissingOrBrokenFileFailsClearly)
{
    CTestTempDir dir;
    EXPECT_EQ(m_lexer.Load(dir.File("missing.xml").c_str()), 0);
    // A file that cannot be read costs the reader its document, just as malformed text does.
    EXPECT_FALSE(m_lexer.HasDocument());

    // A new reader is needed, since the failed load above left the fixture's reader without a
    // document.
    CLexerEx broken;
    ASSERT_EQ(broken.CreateDocument(), 1);
    std::string path = std::string(TARVIK_TEST_DATA_DIR) + "/malformed_hardware.xml";
    EXPECT_EQ(broken.Load(path.c_str()), 0);
    EXPECT_NE(broken.LastError().find("malformed_hardware.xml"), std::string::npos) << broken.LastError();
    // The error gives the file and the line where parsing failed, so the user can find the place.
    EXPECT_NE(broken.LastError().find("line 5"), std::string::npos) << broken.LastError();
    EXPECT_EQ(broken.Load(""), 0);
}

// Has a suite name of its own because gtest does not allow TEST and TEST_F to share one, and the
// fixture would already have created the document.
TEST(LexerExLifecycle, QueriesFailBeforeADocumentExistsAndAfterClose)
{
    CLexerEx lexer;
    std::string text = "kept";
    EXPECT_EQ(lexer.LoadXML("<R/>"), 0);
    EXPECT_EQ(lexer.GetNodeText(nullptr, "//R", text), 0);
    ASSERT_EQ(lexer.CreateDocument(), 1);
    ASSERT_EQ(lexer.LoadXML("<R>x</R>"), 1);
    EXPECT_EQ(lexer.Close(), 1);
    EXPECT_EQ(lexer.GetNodeText(nullptr, "//R", text), 0);
    EXPECT_EQ(text, "kept");
    // Closing twice is allowed and succeeds both times.
    EXPECT_EQ(lexer.Close(), 1);
}
