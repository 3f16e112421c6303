// Find and replace of operands in a ladder.

#include "LadderTestSupport.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

namespace {

using CLadderFindTest = CLadderFixture;

// Checks operand replacement at three levels: on the bare text of one line, then as a search from
// a given cell, then as single and complete replacement in a document with undo and messages.
// Throughout, the instruction name and comment rows are never changed, and a refused operand
// leaves its element as it was.
TEST_F(CLadderFindTest, ReplacingInALineWorksTokenByToken)
{
    // Part matching turns X10 into X20 when X1 becomes X2, while whole-word matching leaves X10
    // alone. Surplus blanks between tokens and at the end are dropped when the line is put
    // together again. An empty replacement changes nothing.
    struct Case {
        const char* line;
        const char* find;
        const char* replace;
        bool matchCase, wholeWord;
        const char* expected;
    } cases[] = {
        {"LD X10", "X1", "X2", false, false, "LD X20"},
        {"LD X10", "X1", "X2", false, true, "LD X10"},
        {"LD X1", "X1", "X2", false, true, "LD X2"},
        {"LD X1", "x1", "X2", false, false, "LD X2"},
        {"LD X1", "x1", "X2", true, false, "LD X1"},
        {"MOV D1 D11", "D1", "D21", false, false, "MOV D21 D211"},
        {"ADD D1  D2 D3 ", "D2", "D5", false, false, "ADD D1 D5 D3"},
        // A quoted string keeps its blanks.
        {"ASC \"A  B\" D1", "D1", "D2", false, false, "ASC \"A  B\" D2"},
        {"LD", "LD", "OUT", false, false, "LD"},
        {"LD X1", "X1", "", false, false, "LD X1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLadderDoc::ReplaceInInstruction(c.line, c.find, c.replace, c.matchCase, c.wholeWord), c.expected)
            << c.line << " " << c.find;
}

TEST_F(CLadderFindTest, FindGoesFromTheCellInEitherDirectionAndSkipsComments)
{
    Load("#X1 note\n"
         "[X1] [X2] (Y1)\n"
         "[X3] [X10]");
    structCoordinate at;
    ASSERT_TRUE(m_doc.FindNext(0, 0, at, "x1", true, false, false));
    EXPECT_EQ(std::make_pair(at.nRow, at.nCol), std::make_pair(1, 0));
    // X2 does not match, but X10 contains X1, so the search ends at (2, 1). With whole words the
    // same search fails: the only X1 lies before the start, and FindNext does not wrap.
    ASSERT_TRUE(m_doc.FindNext(1, 1, at, "X1", true, false, false));
    EXPECT_EQ(std::make_pair(at.nRow, at.nCol), std::make_pair(2, 1));
    EXPECT_FALSE(m_doc.FindNext(1, 1, at, "X1", true, false, true));
    ASSERT_TRUE(m_doc.FindNext(2, 0, at, "X1", false, false, true));
    EXPECT_EQ(std::make_pair(at.nRow, at.nCol), std::make_pair(1, 0));
    // Searching upwards from row 0 leaves only the comment row, whose X1 does not count.
    EXPECT_FALSE(m_doc.FindNext(0, 5, at, "X1", false, false, false));
    EXPECT_FALSE(m_doc.FindNext(0, 0, at, "x1", true, true, false));
}

TEST_F(CLadderFindTest, ASingleReplaceChangesOperandsButNeverTheInstruction)
{
    Load("[X10] (Y0)\n"
         "[Y5]");
    // The line of this cell is "LD Y5", so "LD" matches only the instruction. The results in this
    // test are 0 for no match, 1 for a match left unchanged and 2 for a replacement made.
    EXPECT_EQ(m_doc.ReplaceNext(1, 0, "LD", "OUT", true, false, false, true, nullptr), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{g_fLoadString(63092)});
    EXPECT_EQ(m_doc.ReplaceNext(0, 0, "X1", "X2", true, false, true, true, nullptr), 0);
    EXPECT_EQ(m_doc.ReplaceNext(0, 0, "X1", "X2", true, false, false, true, nullptr), 2);
    EXPECT_EQ(Grid(), Canonical("[X20] (Y0)\n[Y5]"));
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X10] (Y0)\n[Y5]"));
    // An operand the verifier refuses: the element stays, nothing is asked,
    // and the verifier's first message is one line of the output pane.
    CErrorCenter::ClearAllMessage();
    // X numbers are octal, so X9 does not exist and the verifier refuses it.
    EXPECT_EQ(m_doc.ReplaceNext(0, 0, "X10", "X9", true, false, false, true, nullptr), 1);
    EXPECT_EQ(Grid(), Canonical("[X10] (Y0)\n[Y5]"));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 1u);
    // Replace-all refuses the same silently.
    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(m_doc.ReplaceAll("X10", "X9", true, false, false), 0);
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 0u);
}

TEST_F(CLadderFindTest, ReplaceAllIsOneUndoStepAndSkipsRefusalsSilently)
{
    Load("[X1] [X1] [X1] (Y1)\n"
         "[Y1]\n"
         "#X1");
    EXPECT_EQ(m_doc.ReplaceAll("X1", "M5", true, false, true), 3);
    EXPECT_EQ(Grid(), Canonical("[M5] [M5] [M5] (Y1)\n[Y1]\n#X1"));
    // The three replacements share one history step, so the single Undo() below brings all of them
    // back.
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    EXPECT_EQ(m_doc.ReplaceAll("LD", "OUT", true, false, false), 0);
    // A run that replaces nothing must not add an empty step, so the count stays at 1.
    EXPECT_EQ(m_doc.GetHistory().GetUndoCount(), 1u);
    EXPECT_TRUE(Messages().empty());
    m_doc.Undo();
    EXPECT_EQ(Grid(), Canonical("[X1] [X1] [X1] (Y1)\n[Y1]\n#X1"));
}

} // namespace
