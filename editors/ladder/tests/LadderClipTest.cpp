// The ladder's clipboard block: copy, cut, paste, and damaged blocks.

#include "LadderTestSupport.h"

#include "editors/ladder/LadderClip.h"
#include "model/StringTable.h"
#include "platform/ByteStream.h"
#include "tables/grid/GridClipboard.h"

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so what one test puts on the in-memory
// clipboard cannot reach the next.
class CLadderClipTest : public CLadderFixture {
protected:
    unsigned m_format = g_fRegisterClipboardFormat("LD Clip Format");
    CGridMemoryClipboard m_clip;

    std::string Block() { return m_clip.data[m_format]; }
    // A block holding the given diagram's cells (0..rows-1, 0..cols-1).
    static std::string BlockOf(const std::string& grid, int rows, int cols)
    {
        // The grid is parsed into a diagram of its own, so m_doc stays as the test loaded it. The
        // counts become inclusive ends: 2 rows and 3 columns give the rectangle 0..1, 0..2. The
        // check is an EXPECT because ASSERT macros cannot be used in a function that returns a
        // value.
        CLDData data;
        std::string error;
        EXPECT_TRUE(g_fParseLDGrid(grid, data, &error)) << error;
        return g_fWriteLadderClip(data, 0, rows - 1, 0, cols - 1);
    }
    static std::string Bytes(std::initializer_list<int32_t> values)
    {
        // Expected bytes go through the platform's writer, four bytes for each value, so a marker
        // given as 0xFFFF fills a whole 32-bit integer and not just two bytes.
        platform::CByteWriter w;
        for (int32_t v : values) w.PutI32(v);
        return w.Take();
    }
};

TEST_F(CLadderClipTest, CopyWritesTheHeaderAndTheElementsRowByRow)
{
    Load("[X0] [X1] [X2] (Y0)\n"
         "[X3] [X4] [X5]\n"
         "[X6]");
    // The arguments are first row, last row, first column, last column, ends included. Y0 in
    // column 3 and X6 in row 2 therefore lie outside, which leaves the six contacts X0 to X5.
    ASSERT_TRUE(m_doc.CopyToClipboard(0, 1, 0, 2, m_clip, m_format));
    const std::string block = Block();
    // 26 is the 24 bytes of six header integers plus a two-byte count. The ASSERT stops the test
    // here because substr throws when its start lies past the end of a shorter block.
    ASSERT_GE(block.size(), 26u);
    EXPECT_EQ(block.substr(0, 24), Bytes({0xFFFF, 0xFFFF, 0, 1, 0, 2}));
    // The length 2 is passed explicitly, since a string built from the bare literal would end at
    // its zero byte and lose half of the count.
    EXPECT_EQ(block.substr(24, 2), std::string("\x06\x00", 2));
    structLadderClip clip;
    std::string error;
    ASSERT_TRUE(g_fReadLadderClip(block, clip, error)) << error;
    std::vector<std::string> texts;
    for (const LDElemPtr& e : clip.elems) texts.push_back(e->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"X0", "X1", "X2", "X3", "X4", "X5"}));
    // Each element is framed by its kind.
    EXPECT_EQ(block.substr(26, 4), Bytes({LD_CONTACT_NO}));
    // Copying changes nothing in the diagram, and an empty rectangle leaves the clipboard alone.
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] [X2] (Y0)\n[X3] [X4] [X5]\n[X6]"));
    // A known text under the format shows whether the next copy wrote anything. That copy covers
    // rows 5 and 6, which hold no elements, and still returns true.
    m_clip.data[m_format] = "old";
    EXPECT_TRUE(m_doc.CopyToClipboard(5, 6, 0, 3, m_clip, m_format));
    EXPECT_EQ(Block(), "old");
}

TEST_F(CLadderClipTest, ALineLeadingOutOfTheLastCopiedRowIsLeftOut)
{
    Load("[X0]| [X1] (Y0)\n"
         "[X2]| [X3]\n"
         "[X4]");
    ASSERT_TRUE(m_doc.CopyToClipboard(0, 1, 0, 2, m_clip, m_format));
    structLadderClip clip;
    std::string error;
    ASSERT_TRUE(g_fReadLadderClip(Block(), clip, error)) << error;
    int lines = 0;
    // The comparison yields 0 or 1, so the sum counts the line elements, which travel in the block
    // beside the contacts.
    for (const LDElemPtr& e : clip.elems) lines += e->GetType() == LD_VLINE;
    EXPECT_EQ(lines, 1);  // the line of row 0 only
    // Pasted below, the line joins rows 4 and 5 and nothing leads on to row 6.
    ASSERT_TRUE(m_doc.PasteFromClipboard(4, 0, m_clip, m_format));
    EXPECT_EQ(Grid(), Canonical("[X0]| [X1] (Y0)\n"
                                "[X2]| [X3]\n"
                                "[X4]\n"
                                ".\n"
                                "[X0]| [X1] (Y0)\n"
                                "[X2] [X3]"));
    // The source still has both of its lines.
    EXPECT_TRUE(m_doc.HasVLine(1, 1));
}

// The two copied contacts land on X3 and X4, while X2 and the coil around them stay. Undo must
// therefore remove the pasted elements and restore the overwritten ones together.
TEST_F(CLadderClipTest, APasteIsOneUndoStepThatGivesBackWhatTheTargetHeld)
{
    Load("[X0] [X1]\n"
         "[X2] [X3] [X4] (Y1)");
    ASSERT_TRUE(m_doc.CopyToClipboard(0, 0, 0, 1, m_clip, m_format));
    // The count is compared relative to this point, so the test does not depend on how many steps
    // the history held earlier; just the paste may add one.
    const size_t before = m_doc.GetHistory().GetUndoCount();
    ASSERT_TRUE(m_doc.PasteFromClipboard(1, 1, m_clip, m_format));
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]\n"
                                "[X2] [X0] [X1] (Y1)"));
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), before + 1);
    EXPECT_TRUE(m_doc.IsDataModified());
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]\n"
                                "[X2] [X3] [X4] (Y1)"));
    m_doc.Redo();
    EXPECT_EQ(Grid(), Canonical("[X0] [X1]\n"
                                "[X2] [X0] [X1] (Y1)"));
}

TEST_F(CLadderClipTest, ABlockCommentTravelsWithItsRows)
{
    Load("#note\n"
         "[X0] (Y0)");
    // Row 0 holds nothing but the comment, and row 1 holds the contact and its coil. Both rows are
    // copied, so the paste at row 3 fills rows 3 and 4 and leaves row 2 empty.
    ASSERT_TRUE(m_doc.CopyToClipboard(0, 1, 0, 1, m_clip, m_format));
    ASSERT_TRUE(m_doc.PasteFromClipboard(3, 0, m_clip, m_format));
    EXPECT_EQ(Grid(), Canonical("#note\n[X0] (Y0)\n.\n#note\n[X0] (Y0)"));
}

TEST_F(CLadderClipTest, ABlockWithoutTheMarkersIsReadToo)
{
    const std::string marked = BlockOf("[X0] [X1]", 1, 2);
    ASSERT_FALSE(marked.empty());
    // Eight bytes are the two leading 0xFFFF integers; what is left begins directly with the first
    // row of the rectangle.
    m_clip.data[m_format] = marked.substr(8);
    // The caret is set to a cell other than the paste target, so the result shows that the row and
    // column passed in decide the place.
    m_doc.MoveCaretTo(0, 0);
    ASSERT_TRUE(m_doc.PasteFromClipboard(2, 3, m_clip, m_format));
    EXPECT_EQ(Grid(), Canonical(".\n.\n. . . [X0] [X1]"));
}

TEST_F(CLadderClipTest, AWideBlockRightOfTheCaretIsRefusedAndNothingChanges)
{
    Load("[X0] [X1] [X2]");
    ASSERT_TRUE(m_doc.CopyToClipboard(0, 0, 0, 2, m_clip, m_format));
    const size_t before = m_doc.GetHistory().GetUndoCount();
    // MaxCol() is the last usable column itself. From MaxCol() - 1 just two columns remain for a
    // block three wide, while from MaxCol() - 2 there are exactly three.
    EXPECT_FALSE(m_doc.PasteFromClipboard(1, m_doc.MaxCol() - 1, m_clip, m_format));
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(62820)});
    EXPECT_EQ(Grid(), Canonical("[X0] [X1] [X2]"));
    // A refused paste must leave no empty step behind, or the next Undo would appear to do
    // nothing.
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), before);
    // Exactly as wide as the room left: pasted.
    EXPECT_TRUE(m_doc.PasteFromClipboard(1, m_doc.MaxCol() - 2, m_clip, m_format));
}

TEST_F(CLadderClipTest, UnplaceableElementsAreReportedAndThePromptSteersTheRest)
{
    // Two contacts whose operands no verifier accepts, between good ones.
    auto block = [] {
        // The texts are set straight on the elements, without the grid parser, so the block can
        // carry operands that a paste will turn down. The lambda is called at once and block holds
        // its result.
        CLDData data;
        const char* texts[] = {"X0", "QQ5", "X2", "QQ6", "X4"};
        for (int c = 0; c < 5; ++c) {
            auto* e = CLDData::CreateCorrespondElem(LD_CONTACT_NO);
            e->SetPosition(0, c);
            e->SetText(texts[c]);
            data.AddElem(e);
        }
        return g_fWriteLadderClip(data, 0, 0, 0, 4);
    }();
    // Each case gives the prompt's answers in order, the grid that must result and the number of
    // questions. Two of the five elements cannot be placed, so answering 0 leads to two questions,
    // while 1 and 2 end the asking after the first.
    struct Case {
        std::vector<int> answers;
        const char* expected;
        size_t asked;
    } cases[] = {
        {{0, 0}, "[X0] . [X2] . [X4]", 2},  // go on, each time asked
        {{2}, "[X0] . [X2] . [X4]", 1},     // go on without asking again
        {{1}, "[X0]", 1},                   // stop
    };
    for (const Case& c : cases) {
        // A new document for each case keeps the grid and the undo count free of what the previous
        // case pasted.
        CLadderDoc doc;
        std::vector<std::string> captions, questions;
        size_t next = 0;
        doc.SetPastePrompt([&](const std::string& caption, const std::string& message) {
            captions.push_back(caption);
            questions.push_back(message);
            // Once the listed answers are used up the prompt returns 1, which stops the paste. A
            // surplus question thus never indexes past the vector, and it shows up in the count of
            // questions.
            return next < c.answers.size() ? c.answers[next++] : 1;
        });
        m_clip.data[m_format] = block;
        // The paste succeeds even when the prompt stops it: X0, placed before the question, stays
        // in the diagram and is recorded as one undo step.
        ASSERT_TRUE(doc.PasteFromClipboard(0, 0, m_clip, m_format));
        EXPECT_EQ(Grid(doc), Canonical(c.expected));
        EXPECT_EQ(questions.size(), c.asked);
        EXPECT_EQ(captions.front(), g_fLoadString(63095));
        EXPECT_NE(questions.front().find("\n“LD QQ5”\n"), std::string::npos) << questions.front();
        // Only the tail is compared, because the part before it names the element and differs from
        // case to case.
        EXPECT_EQ(questions.front().substr(questions.front().size() - g_fLoadString(63094).size()),
                  g_fLoadString(63094));
        EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
    }
    // A single element that cannot be placed: a plain message, no question, nothing recorded.
    CLDData one;
    auto* e = CLDData::CreateCorrespondElem(LD_CONTACT_NO);
    e->SetText("QQ5");
    one.AddElem(e);
    m_clip.data[m_format] = g_fWriteLadderClip(one, 0, 0, 0, 0);
    bool asked = false;
    // The comma expression notes that the prompt was called and then returns 0, the answer for
    // going on.
    m_doc.SetPastePrompt([&](const std::string&, const std::string&) { return asked = true, 0; });
    EXPECT_FALSE(m_doc.PasteFromClipboard(0, 0, m_clip, m_format));
    EXPECT_FALSE(asked);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(MessageAt(0).find("LD QQ5"), std::string::npos);
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(CLadderClipTest, ADamagedBlockIsRefusedWholeWithAMessage)
{
    Load("[X7] [X8]\n"
         "[X9]");
    const std::string good = BlockOf("[X0]| [X1] (Y0)\n[X2] [X3]", 2, 3);
    ASSERT_FALSE(good.empty());
    // The intact block starts with the rectangle 0, 1, 0, 2 after its markers. The header cases
    // replace just those first 24 bytes and keep the rest, so the refusal comes from the changed
    // rectangle; the count cases replace the two bytes at 24, and the last one the four-byte kind
    // at 26.
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"no header", ""},
        {"negative rows", Bytes({0xFFFF, 0xFFFF, -5, 1, 0, 2}) + good.substr(24)},
        {"rows past the ladder", Bytes({0xFFFF, 0xFFFF, 0, CLDData::k_nMaxRows, 0, 2}) + good.substr(24)},
        {"columns reversed", Bytes({0xFFFF, 0xFFFF, 0, 1, 2, 0}) + good.substr(24)},
        {"columns past the ladder", Bytes({0xFFFF, 0xFFFF, 0, 1, 0, 40}) + good.substr(24)},
        {"a rectangle too small for its elements", Bytes({0xFFFF, 0xFFFF, 0, 0, 0, 2}) + good.substr(24)},
        {"a huge count", good.substr(0, 24) + std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6) + good.substr(26)},
        {"a zero count", good.substr(0, 24) + std::string("\x00\x00", 2) + good.substr(26)},
        {"a kind that differs from its element", good.substr(0, 26) + Bytes({LD_COIL}) + good.substr(30)},
    };
    // Every cut short block is damaged.
    for (size_t n = 24; n < good.size(); n += 3) damaged.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
    // Each block is given to the reader directly and then through a paste, so both the reader's
    // error text and the message shown to the user are checked. The case name is printed with a
    // failure.
    for (const auto& [what, bytes] : damaged) {
        structLadderClip clip;
        std::string error;
        EXPECT_FALSE(g_fReadLadderClip(bytes, clip, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        m_clip.data[m_format] = bytes;
        // Messages pile up in the prompter, so it is emptied before each paste for the count of
        // one to hold.
        m_host.prompter.Clear();
        EXPECT_FALSE(m_doc.PasteFromClipboard(0, 0, m_clip, m_format)) << what;
        ASSERT_EQ(Messages().size(), 1u) << what;
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix; details may follow the fixed text.
        EXPECT_EQ(MessageAt(0).rfind(g_fLoadString(63093), 0), 0u) << what;
    }
    // Checked once after the whole loop: if any of the blocks had placed even one element, the
    // grid or the undo history would show it here.
    EXPECT_EQ(Grid(), Canonical("[X7] [X8]\n[X9]"));
    EXPECT_FALSE(m_doc.CanUndo());
}

TEST_F(CLadderClipTest, AClipboardThatCannotBeOpenedOrWrittenKeepsEverything)
{
    Load("[X0] (Y0)");
    m_clip.data[m_format] = "before";
    m_clip.bCanOpen = false;
    EXPECT_FALSE(m_doc.CopyToClipboard(0, 0, 0, 1, m_clip, m_format));
    EXPECT_FALSE(m_doc.PasteFromClipboard(2, 0, m_clip, m_format));
    // Copy and paste both return false, yet together they leave a single message.
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(63093)});
    m_clip.bCanOpen = true;
    m_clip.bCanWrite = false;
    // A failed write differs from a failed open: the copy returns true, and the second message is
    // what tells the user.
    EXPECT_TRUE(m_doc.CopyToClipboard(0, 0, 0, 1, m_clip, m_format));
    EXPECT_EQ(Block(), "before");
    EXPECT_EQ(Messages().size(), 2u);
    // The open count is back at zero, so the clipboard was closed again on the path where writing
    // failed as well.
    EXPECT_EQ(m_clip.nOpen, 0);
    // Nothing under the format: no paste, no message.
    m_clip.data.clear();
    EXPECT_FALSE(m_doc.PasteFromClipboard(2, 0, m_clip, m_format));
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)"));
}

} // namespace
