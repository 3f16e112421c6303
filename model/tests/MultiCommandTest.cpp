// The composite undo command, the undo history and the element handle.
#include "model/SFCElem.h"
#include "model/SmartPtr.h"
#include "model/Stack.h"
#include "model/UndoCommand.h"
#include "model/UndoHistory.h"

#include <gtest/gtest.h>

namespace {

struct Journal {
    std::vector<std::string> calls;
    std::map<std::string, int> deleted;
};

class CProbe : public UNDO::Command {
public:
    CProbe(Journal& j, std::string name, bool execOk = true, bool undoOk = true)
        : m_j(j), m_name(std::move(name)), m_exec(execOk), m_undo(undoOk) {}
    ~CProbe() override { ++m_j.deleted[m_name]; }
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

TEST(MultiCommand, EmptyCompositeFailsBothWays)
{
    UNDO::MultiCommand m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.Execute());
    EXPECT_FALSE(m.Undo());
}

TEST(MultiCommand, FailingSecondPartStopsTheWalk)
{
    Journal j;
    UNDO::MultiCommand m;
    EXPECT_TRUE(m.Add(new CProbe(j, "a")));
    m.Add(new CProbe(j, "b", false));
    m.Add(new CProbe(j, "c"));
    EXPECT_FALSE(m.IsEmpty());
    EXPECT_FALSE(m.Execute());
    EXPECT_EQ(j.calls, (std::vector<std::string>{"do a", "do b"}));
}

TEST(MultiCommand, UndoRunsInReverseAndStopsAtAFailure)
{
    Journal j;
    {
        UNDO::MultiCommand m;
        m.Add(new CProbe(j, "a"));
        m.Add(new CProbe(j, "b"));
        m.Add(new CProbe(j, "c"));
        EXPECT_TRUE(m.Execute());
        EXPECT_TRUE(m.Undo());
        EXPECT_TRUE(m.Execute()); // redo
        EXPECT_EQ(j.calls, (std::vector<std::string>{"do a", "do b", "do c", "undo c", "undo b", "undo a", "do a",
                                                     "do b", "do c"}));
    }
    Journal k;
    UNDO::MultiCommand m;
    m.Add(new CProbe(k, "a"));
    m.Add(new CProbe(k, "b", true, false));
    m.Add(new CProbe(k, "c"));
    EXPECT_FALSE(m.Undo());
    EXPECT_EQ(k.calls, (std::vector<std::string>{"undo c", "undo b"}));
}

TEST(MultiCommand, EachPartIsDeletedExactlyOnce)
{
    Journal j;
    {
        auto* m = new UNDO::MultiCommand;
        m->Add(new CProbe(j, "a"));
        m->Add(new CProbe(j, "b"));
        m->Add(new CProbe(j, "c"));
        UNDO::Command* asBase = m;
        delete asBase; // through the base's virtual destructor
    }
    EXPECT_EQ(j.deleted, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
    UNDO::MultiCommand m;
    m.Add(new CProbe(j, "d"));
    m.Clear();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(j.deleted["d"], 1);
}

namespace {
struct CCounted : CSFCElement {
    explicit CCounted(int* deaths) : CSFCElement(SFC_STEP), m_p(deaths) {}
    ~CCounted() override { ++*m_p; }
    int* m_p;
};
} // namespace

TEST(SmartPtrTest, LastReleaseDeletesTheElementAndEmptyReleaseDoesNothing)
{
    SFCElemPtr empty;
    empty.Release();
    empty.AddRef();
    EXPECT_EQ(empty.RefCount(), 0);
    int deaths = 0;
    SFCElemPtr a(new CCounted(&deaths));
    {
        SFCElemPtr b = a;
        SFCElemPtr c(b);
        EXPECT_EQ(a.RefCount(), 3);
        b.Release();
        EXPECT_FALSE(b);
        EXPECT_EQ(a.RefCount(), 2);
    }
    EXPECT_EQ(deaths, 0);
    SFCElemPtr moved = std::move(a);
    EXPECT_FALSE(a);
    moved.Release();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(moved);
}

TEST(StackTest, TopAndPopOfAnEmptyStackGiveDefaults)
{
    CStack<SFCElemPtr> s;
    EXPECT_FALSE(s.Top());
    EXPECT_FALSE(s.Pop());
    SFCElemPtr e(CSFCElemBase::CreateElem(SFC_STEP));
    s.Push(e);
    EXPECT_EQ(e.RefCount(), 2);
    EXPECT_EQ(s.Top(), e);
    EXPECT_EQ(s.Pop(), e);
    EXPECT_EQ(e.RefCount(), 1);
    CStack<int> n;
    n.Push(1);
    n.Push(2);
    EXPECT_EQ(n.Pop(), 2);
    EXPECT_EQ(n.Pop(), 1);
    EXPECT_EQ(n.Pop(), 0);
}

// ---- the undo history: the cap, the saved-state bookkeeping, failing commands ----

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
    EXPECT_EQ(j.deleted["0"], 1);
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
    EXPECT_EQ(j.deleted["a"], 1);  // it went with the redo list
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
    EXPECT_EQ(j.deleted["refused"], 1);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_EQ(h.GetPosition(), 0);
    // An undo that fails loses the command; the position stays, so the
    // history still counts as away from the save.
    ASSERT_TRUE(h.Record(new CProbe(j, "stuck", true, false)));
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(j.deleted["stuck"], 1);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.GetPosition(), 1);
    EXPECT_TRUE(h.IsAwayFromSaved());
}

TEST(UndoHistory, DroppingTheCommandsKeepsTheSavedStateBookkeeping)
{
    Journal j;
    CUndoHistory h;
    ASSERT_TRUE(h.Record(new CProbe(j, "a")));
    ASSERT_TRUE(h.Record(new CProbe(j, "b")));
    ASSERT_TRUE(h.Undo());
    h.DropCommands();
    EXPECT_EQ(j.deleted["a"] + j.deleted["b"], 2);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
    EXPECT_TRUE(h.IsAwayFromSaved());
}
