// The undo history: the cap, the saved-state bookkeeping, and what happens
// to commands that fail.
#include "model/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Journal {
    std::vector<std::string> calls;
    int deleted = 0;
};

class CProbe : public UNDO::Command {
public:
    CProbe(Journal& j, std::string name, bool execOk = true, bool undoOk = true)
        : m_j(j), m_name(std::move(name)), m_exec(execOk), m_undo(undoOk)
    {
    }
    ~CProbe() override { ++m_j.deleted; }
    bool Execute() override
    {
        m_j.calls.push_back("do " + m_name);
        return m_exec;
    }
    bool Undo() override
    {
        m_j.calls.push_back("undo " + m_name);
        return m_undo;
    }

private:
    Journal& m_j;
    std::string m_name;
    bool m_exec, m_undo;
};

} // namespace

TEST(UndoHistory, EmptyListsChangeNothing)
{
    CUndoHistory h;
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Redo());
    EXPECT_EQ(h.GetPosition(), 0);
    EXPECT_FALSE(h.IsAwayFromSaved());
    EXPECT_EQ(h.GetLastAction(), CUndoHistory::ACTION_NONE);
}

TEST(UndoHistory, TheCapDropsTheOldestAndThePositionCannotReturnToTheSave)
{
    Journal j;
    CUndoHistory h(1000);
    for (int i = 0; i <= 1000; ++i) ASSERT_TRUE(h.Record(new CProbe(j, std::to_string(i))));
    EXPECT_EQ(h.GetUndoCount(), 1000u);
    EXPECT_EQ(j.deleted, 1);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(h.Undo());
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(j.calls.back(), "undo 1");
    EXPECT_TRUE(h.IsAwayFromSaved());
    // Redoing everything again comes back to the state of the 1001 commands.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(h.Redo());
    EXPECT_EQ(h.GetPosition(), 1001);
}

TEST(UndoHistory, RedoingBackToTheSaveIsTheSavedStateButANewCommandMakesItUnreachable)
{
    Journal j;
    CUndoHistory h;
    ASSERT_TRUE(h.Record(new CProbe(j, "a")));
    h.MarkSaved();
    ASSERT_TRUE(h.Undo());
    EXPECT_TRUE(h.IsAwayFromSaved());
    ASSERT_TRUE(h.Redo());
    EXPECT_FALSE(h.IsAwayFromSaved());

    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Record(new CProbe(j, "b")));
    EXPECT_EQ(j.deleted, 1);  // "a" went with the redo list
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(h.GetPosition(), -1);
    EXPECT_FALSE(h.IsSavedReachable());
    EXPECT_TRUE(h.IsAwayFromSaved());
    h.MarkSaved();
    EXPECT_FALSE(h.IsAwayFromSaved());
    // A save keeps the lists: the user can still redo past it.
    EXPECT_TRUE(h.CanRedo());
}

TEST(UndoHistory, CommandsThatFailAreDeletedAndNeverKept)
{
    Journal j;
    CUndoHistory h;
    // An empty composite fails and is not recorded.
    EXPECT_FALSE(h.Record(new UNDO::MultiCommand()));
    EXPECT_FALSE(h.Record(new CProbe(j, "refused", false)));
    EXPECT_EQ(j.deleted, 1);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(h.GetPosition(), 0);
    // An undo that fails loses the command; the position has moved.
    ASSERT_TRUE(h.Record(new CProbe(j, "stuck", true, false)));
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(j.deleted, 2);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.GetPosition(), 0);
}

TEST(UndoHistory, DroppingTheCommandsKeepsTheSavedStateBookkeeping)
{
    Journal j;
    CUndoHistory h;
    ASSERT_TRUE(h.Record(new CProbe(j, "a")));
    ASSERT_TRUE(h.Record(new CProbe(j, "b")));
    ASSERT_TRUE(h.Undo());
    h.DropCommands();
    EXPECT_EQ(j.deleted, 2);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_TRUE(h.IsAwayFromSaved());
}
