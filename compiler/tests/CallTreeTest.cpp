// The call tree: recursion and nesting depth, each reported once.

#include "UnitsEnv.h"

#include "compiler/CallTree.h"

#include <gtest/gtest.h>
#include "platform/tests/LastOf.h"

namespace {

class CallTreeTest : public ::testing::Test {
protected:
    void SetUp() override { CErrorCenter::ClearAllMessage(); }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }
};

TEST_F(CallTreeTest, ChainOneLevelTooDeepNamesTheDeepestUnit)
{
    CCallTree tree;
    tree.SetDepthLimit(6);
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    for (unsigned i = 1; i <= 7; ++i)
        tree.AddSubroutinePOU(i, "S" + std::to_string(i));
    tree.AddCall(CCallTree::k_nMainKey, 1, true);
    for (unsigned i = 1; i < 7; ++i)
        tree.AddCall(i, i + 1, false);
    EXPECT_EQ(tree.CheckAll(), 1);
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, "E0024");
    EXPECT_EQ(messages[0].argument, "S7");
}

TEST_F(CallTreeTest, ChainWithinTheLimitPasses)
{
    CCallTree tree;
    tree.SetDepthLimit(6);
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    for (unsigned i = 1; i <= 6; ++i)
        tree.AddSubroutinePOU(i, "S" + std::to_string(i));
    tree.AddCall(CCallTree::k_nMainKey, 1, true);
    for (unsigned i = 1; i < 6; ++i)
        tree.AddCall(i, i + 1, false);
    EXPECT_EQ(tree.CheckAll(), 0);
    EXPECT_TRUE(CompileMessages().empty());
}

TEST_F(CallTreeTest, RecursionThroughAnotherUnitShowsItsPath)
{
    CCallTree tree;
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    tree.AddSubroutinePOU(1, "A");
    tree.AddSubroutinePOU(2, "B");
    tree.AddSubroutinePOU(3, "C");
    tree.AddCall(CCallTree::k_nMainKey, 1, true);
    tree.AddCall(1, 2, false);
    tree.AddCall(2, 1, false);
    tree.AddCall(2, 3, false);
    tree.AddCall(3, 3, false); // B's other callee is still visited
    EXPECT_EQ(tree.CheckAll(), 2);
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].code, "E0023");
    EXPECT_EQ(messages[0].argument, "A->B->A");
    EXPECT_EQ(messages[1].argument, "C->C");
}

TEST_F(CallTreeTest, SelfCall)
{
    CCallTree tree;
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    tree.AddSubroutinePOU(4, "A");
    tree.AddCall(CCallTree::k_nMainKey, 4, true);
    tree.AddCall(4, 4, false);
    EXPECT_EQ(tree.CheckAll(), 1);
    ASSERT_EQ(CompileMessages().size(), 1u);
    EXPECT_EQ(CompileMessages()[0].argument, "A->A");
}

TEST_F(CallTreeTest, InterruptIsARootAndUnreachedSubroutinesAreNotChecked)
{
    CCallTree tree;
    tree.SetDepthLimit(1);
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    tree.AddRootPOU(3, "INT3");
    tree.AddSubroutinePOU(1, "A");
    tree.AddSubroutinePOU(2, "LOOP");
    tree.AddCall(3, 1, true);  // depth 1 from the interrupt: allowed
    tree.AddCall(2, 2, false); // nobody reaches LOOP
    tree.AddCall(7, 1, false); // an unknown caller is dropped
    EXPECT_EQ(tree.CheckAll(), 0);
    EXPECT_TRUE(CompileMessages().empty());
}

TEST_F(CallTreeTest, LimitIsSixUntilTheOwnerSetsOne)
{
    CCallTree tree;
    EXPECT_EQ(tree.GetDepthLimit(), 6u);
}

TEST_F(CallTreeTest, ManyPathsToOneUnitReportItOnce)
{
    // Each unit calls every later one: 2^(n-2) paths, n - limit deep units.
    constexpr unsigned n = 40;
    CCallTree tree;
    tree.SetDepthLimit(6);
    tree.AddRootPOU(CCallTree::k_nMainKey, "MAIN");
    for (unsigned i = 0; i < n; ++i)
        tree.AddSubroutinePOU(i, "S" + std::to_string(i));
    tree.AddCall(CCallTree::k_nMainKey, 0, true);
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i + 1; j < n; ++j)
            tree.AddCall(i, j, false);
    // S0 runs at depth 1, S<i> at most at depth i + 1.
    EXPECT_EQ(tree.CheckAll(), static_cast<int>(n - 6));
    auto messages = CompileMessages();
    ASSERT_EQ(messages.size(), n - 6);
    EXPECT_EQ(messages.front().argument, "S6");
    EXPECT_EQ(g_fLastOf(messages).argument, "S39");
}

} // namespace
