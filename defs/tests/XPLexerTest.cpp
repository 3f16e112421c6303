// The project-file reader and writer on its own: layout, escaping, the file
// list's required parts.

#include "defs/LexerCreater.h"
#include "defs/ProjectLexer.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Deleter for the pointer below. ReleaseLexer then also runs when a failed ASSERT leaves a test
// early.
struct Release {
    void operator()(IProjectLexer* lexer) const
    {
        if (lexer)
            lexer->ReleaseLexer();
    }
};
using LexerPtr = std::unique_ptr<IProjectLexer, Release>;

// Writes the text as UTF-16LE with a byte order mark and opens it as a project. The creater ends
// on return, so the lexer has to outlive it, and its LastError is lost to the caller. A failed
// EXPECT does not stop here, so callers check the pointer themselves. Calls that share a directory
// replace the same t.tvp.
LexerPtr FromText(const std::string& utf8, const CTestTempDir& dir)
{
    std::string path = dir.File("t.tvp");
    EXPECT_TRUE(platform::g_fWriteFileAtomic(path, platform::g_fUtf8ToUtf16LEWithBom(utf8)));
    ILexerCreater creater;
    return LexerPtr(creater.CreateProjectLexer(path.c_str()));
}

// Builds one complete file element whose caption follows the id, so Entry(2) has the caption C2.
// With withPouid false only the POUID child is left out, which makes that the single reason for a
// refusal.
std::string Entry(int id, bool withPouid = true)
{
    std::string text = "<file id=\"" + std::to_string(id) +
                       "\"><FileType>1</FileType><ProgType>1</ProgType><Author>a</Author><Caption>C" +
                       std::to_string(id) +
                       "</Caption><CreateTime>t1</CreateTime><FileName>C.LD</FileName>"
                       "<LastModifyTime>t2</LastModifyTime><FileDesc>d</FileDesc>";
    if (withPouid)
        text += "<POUID>-1</POUID>";
    return text + "</file>";
}

} // namespace

TEST(XPLexer, WritesTheLayoutAndReadsItBack)
{
    CTestTempDir dir;
    ILexerCreater creater;
    LexerPtr writer(creater.CreateProjectLexer(""));
    ASSERT_TRUE(writer);
    EXPECT_EQ(0, writer->SetAttribute("project", "id", "x")); // no root yet
    ASSERT_EQ(1, writer->CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-16'"));
    // With an empty parent path the name becomes the root element. This has to come before any
    // call that addresses //project.
    ASSERT_EQ(1, writer->SetNodeTextByName("project", "", ""));
    // An empty element name is refused, even under an existing parent.
    EXPECT_EQ(0, writer->SetNodeTextByName("", "x", "//project"));
    // The tab must be written as &#9;, since an XML parser turns a literal tab in an attribute
    // into a space.
    ASSERT_EQ(1, writer->SetAttribute("project", "id", "a<\"&>\tb"));
    // The unsigned value is written in signed form, as -1, and must come back as the same unsigned
    // value.
    ASSERT_EQ(1, writer->SetNodeTextByName("Count", static_cast<unsigned>(-1), "//project"));
    // The carriage return has to be written as &#13;, because XML parsing folds a literal CR LF
    // into LF. The blanks at both ends must survive too.
    ASSERT_EQ(1, writer->SetNodeTextByName("Desc", " <&> \r\n ", "//project"));
    FilePropList list(1);
    list.front().nFileID = 7;
    list.front().FileType = 2;
    list.front().ProgType = 0;
    list.front().Caption = "MAIN";
    // Only the last part of the path, MAIN.SFC, goes into the file.
    list.front().FileName = "/p/POUS/MAIN.SFC";
    list.front().POUID = 0;
    ASSERT_EQ(1, writer->SetFileList(&list, "//project"));
    // Writing a null list counts as success and adds nothing, while GetFileList refuses a null
    // list.
    EXPECT_EQ(1, writer->SetFileList(nullptr, "//project"));
    std::string path = dir.File("w.tvp");
    ASSERT_EQ(1, writer->Save(path.c_str()));

    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, bytes));
    std::string text;
    ASSERT_TRUE(platform::g_fUtf16LEToUtf8(bytes, text));
    // The line ends are mixed: CR LF after the declaration and after the root, LF with tab indents
    // between. Texts left unset in the list entry appear as empty elements, not as gaps, because
    // the reader needs each part to be present.
    EXPECT_EQ("<?xml version='1.0' encoding='UTF-16'?>\r\n"
              "<project id=\"a&lt;&quot;&amp;&gt;&#9;b\">\n"
              "\t<Count>-1</Count>\n"
              "\t<Desc> &lt;&amp;&gt; &#13;\n </Desc>\n"
              "\t<file id=\"7\">\n"
              "\t\t<FileType>2</FileType>\n"
              "\t\t<ProgType>0</ProgType>\n"
              "\t\t<Author/>\n"
              "\t\t<Caption>MAIN</Caption>\n"
              "\t\t<CreateTime/>\n"
              "\t\t<FileName>MAIN.SFC</FileName>\n"
              "\t\t<LastModifyTime/>\n"
              "\t\t<FileDesc/>\n"
              "\t\t<POUID>0</POUID>\n"
              "\t</file>\n"
              "</project>\r\n",
              text);

    LexerPtr reader(creater.CreateProjectLexer(path.c_str()));
    ASSERT_TRUE(reader) << creater.LastError();
    std::string value;
    ASSERT_EQ(1, reader->GetAttribute("project", "id", value));
    EXPECT_EQ("a<\"&>\tb", value);
    ASSERT_EQ(1, reader->GetNodeTextByName("//project/Desc", value));
    EXPECT_EQ(" <&> \r\n ", value);
    unsigned number = 0;
    ASSERT_EQ(1, reader->GetNodeTextByName("//project/Count", number));
    EXPECT_EQ(static_cast<unsigned>(-1), number);
    EXPECT_EQ(0, reader->GetNodeTextByName("//project/Missing", value));
    // A missing attribute on an existing element succeeds with an empty value; a missing element
    // gives 0.
    ASSERT_EQ(1, reader->GetAttribute("project", "other", value));
    EXPECT_EQ("", value);
    EXPECT_EQ(0, reader->GetAttribute("nothing", "id", value));
    FilePropList read;
    ASSERT_EQ(1, reader->GetFileList(&read, "//project/file"));
    ASSERT_EQ(1u, read.size());
    // What is read equals what was written except for the folder, which was dropped on writing.
    structFileProp expected = list.front();
    expected.FileName = "MAIN.SFC";
    EXPECT_EQ(expected, read.front());
}

TEST(XPLexer, AFileEntryMissingAPartEndsTheList)
{
    CTestTempDir dir;
    // Entry 2 lacks its POUID, so reading fails there: entry 1 stays in the list and the complete
    // entry 3 is not reached.
    LexerPtr lexer = FromText("<project>" + Entry(1) + Entry(2, false) + Entry(3) + "</project>", dir);
    ASSERT_TRUE(lexer);
    FilePropList list;
    EXPECT_EQ(0, lexer->GetFileList(&list, "//project/file"));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, list.front().nFileID);
    EXPECT_EQ(-1, list.front().POUID);
    EXPECT_NE(std::string::npos, lexer->GetLastError().find("POUID"));
    EXPECT_EQ(0, lexer->GetFileList(nullptr, "//project/file"));

    std::string noId = Entry(4);
    // The 7 characters removed are the blank, id= and the quoted 4.
    noId.replace(noId.find(" id=\"4\""), 7, "");
    LexerPtr second = FromText("<project>" + noId + "</project>", dir);
    ASSERT_TRUE(second);
    EXPECT_EQ(0, second->GetFileList(&list, "//project/file"));

    // A project without file elements is valid and gives an empty list, not an error.
    LexerPtr empty = FromText("<project><Version>252</Version></project>", dir);
    ASSERT_TRUE(empty);
    FilePropList none;
    EXPECT_EQ(1, empty->GetFileList(&none, "//project/file"));
    EXPECT_TRUE(none.empty());
    // Children in any order.
    LexerPtr shuffled = FromText(
        "<project><file id=\"9\"><POUID>5</POUID><FileDesc/><LastModifyTime/><FileName>x</FileName>"
        "<CreateTime/><Caption>c</Caption><Author/><ProgType>1</ProgType><FileType>0</FileType></file></project>",
        dir);
    ASSERT_TRUE(shuffled);
    ASSERT_EQ(1, shuffled->GetFileList(&none, "//project/file"));
    EXPECT_EQ(5, none.front().POUID);
}

TEST(XPLexer, BadFilesGiveNoReader)
{
    CTestTempDir dir;
    ILexerCreater creater;
    EXPECT_EQ(nullptr, creater.CreateProjectLexer(dir.File("missing.tvp").c_str()));
    EXPECT_FALSE(creater.LastError().empty());
    std::string path = dir.File("bad.tvp");
    // The text breaks off with both elements still open, so it is not well-formed.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, platform::g_fUtf8ToUtf16LEWithBom("<project><Version>")));
    EXPECT_EQ(nullptr, creater.CreateProjectLexer(path.c_str()));
    EXPECT_FALSE(creater.LastError().empty());
    // An external entity is never fetched.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(
        path, "<?xml version=\"1.0\"?><!DOCTYPE project [<!ENTITY x SYSTEM \"/etc/hostname\">]>"
              "<project><ProjectDesc>&x;</ProjectDesc></project>"));
    LexerPtr lexer(creater.CreateProjectLexer(path.c_str()));
    // Two outcomes pass: the file is refused, or it opens and the entity contributes no text.
    if (lexer) {
        std::string value;
        lexer->GetNodeTextByName("//project/ProjectDesc", value);
        EXPECT_EQ("", value);
    }
}

TEST(XPLexer, AFailedWriteLeavesNoFile)
{
    CTestTempDir dir;
    ILexerCreater creater;
    LexerPtr writer(creater.CreateProjectLexer(""));
    ASSERT_EQ(1, writer->SetNodeTextByName("project", "", ""));
    // XML 1.0 does not allow the character 0x07. The setter still accepts it, and the error shows
    // up only in Save.
    ASSERT_EQ(1, writer->SetNodeTextByName("Desc", "bell\x07", "//project"));
    std::string path = dir.File("w.tvp");
    EXPECT_EQ(0, writer->Save(path.c_str()));
    EXPECT_FALSE(writer->GetLastError().empty());
    // The whole folder must be empty, so a leftover temporary file would fail this as well as a
    // partial w.tvp.
    EXPECT_TRUE(platform::g_fFindFiles(dir.Path(), "*").empty());
    // Save does not create missing folders; it returns 0.
    EXPECT_EQ(0, writer->Save(dir.File("no/such/folder.tvp").c_str()));
}
