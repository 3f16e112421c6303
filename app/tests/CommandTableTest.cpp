/*
 * Checks the command tables and the rules that enable commands, without any window. A
 * structFrameState describes the situation, g_fIsCommandAllowed judges a command id against it,
 * and CCommandRouter adds the need for a handler. The close guard is driven through hooks that
 * count their calls, so the order of its steps can be seen.
 */
#include "docview/CommandIds.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "app/FrameCloseGuard.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CommandTable, SevenToolbarsWithTheirBarIdsAndButtons)
{
    const auto& bars = g_fToolbars();
    ASSERT_EQ(bars.size(), 7u);
    const int ids[] = {59392, 32959, 32854, 32972, 32917, 33011, 33016};
    // The order of the bars is fixed as well as their ids.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(bars[i].nBarId, ids[i]);
    const std::vector<int> standard = {32858, 32859, 57603, 32861, 0, 57635, 57634, 57637, 0, 57643, 57644,
                                       0, 57632, 0, 57636, 33097, 0, 57609, 57607, 0, 32803, 32804};
    EXPECT_EQ(bars[0].buttons, standard);
    size_t commands = 0;
    for (int id : bars[0].buttons) commands += id != 0;
    // The list has 22 entries, of which 6 are zeros that stand for no command, so 16 remain.
    EXPECT_EQ(commands, 16u);
    EXPECT_EQ(bars[6].buttons, std::vector<int>{32997});
}

TEST(CommandTable, EveryCommandHasAText)
{
    for (int id : g_fAllCommandIds()) {
        // A text that is just the id's digits counts as missing.
        EXPECT_NE(g_fCommandText(id), std::to_string(id)) << id;
        EXPECT_FALSE(g_fCommandTip(id).empty()) << id;
    }
    EXPECT_EQ(g_fCommandTip(32859), "打开工程");
    EXPECT_EQ(g_fCommandTip(33124), "显示2行");
}

TEST(CommandRules, ProjectAndOnlineStateDecide)
{
    structFrameState idle;
    structFrameState open;
    open.bProjectOpen = true;
    // Each further state is a copy of the open one with a single aspect changed, so a differing
    // answer points to that aspect.
    structFrameState pending = open;
    pending.nPendingAction = 3;
    structFrameState monitoring = open;
    monitoring.bMonitoring = true;
    structFrameState ladder = open;
    ladder.bHasActiveChild = true;
    ladder.nActiveViewType = 1;

    // The state is held by reference, so the states must be declared before the table and outlive
    // it.
    struct Case { int id; const structFrameState& state; bool allowed; };
    const Case cases[] = {
        {32858, idle, true},       {32858, pending, false},   {32859, monitoring, false},
        {32861, idle, false},      {32861, open, true},       {32861, pending, false},
        {57665, open, true},       {57665, pending, false},   {32993, open, true},
        {32993, monitoring, false}, {32992, open, false},     {32992, ladder, true},
        {32997, open, false},      {32997, ladder, true},     {33031, monitoring, false},
        {33032, open, true},       {33104, pending, false},   {33098, open, false},
        {33098, ladder, true},     {32931, ladder, true},     {32845, ladder, false},
        {59392, pending, true},    {32803, idle, true},       {32876, idle, true},
    };
    // A failure prints only the id and the two answers; the row's state has to be found in the
    // table.
    for (const Case& c : cases) EXPECT_EQ(g_fIsCommandAllowed(c.id, c.state), c.allowed) << c.id;
}

TEST(CommandRouter, ACommandWithoutHandlerStaysDisabled)
{
    CCommandRouter router;
    structFrameState idle;
    // The rules allow 32858 in the idle state, so only the absent handler can be the reason for
    // the refusal.
    EXPECT_FALSE(router.IsEnabled(32858, idle));
    EXPECT_FALSE(router.Execute(32858, idle));
    int runs = 0;
    router.SetHandler(32858, [&](int id) { runs += id == 32858; });
    EXPECT_TRUE(router.Execute(32858, idle));
    // A waiting job now blocks the command by rule, and the count stays at 1 because Execute must
    // not reach the handler.
    idle.nPendingAction = 1;
    EXPECT_FALSE(router.Execute(32858, idle));
    EXPECT_EQ(runs, 1);
    bool available = false;
    // The third argument is an extra condition asked at each check. The rules allow 59392 even
    // while a job waits, so here the condition alone decides.
    router.SetHandler(59392, [&](int) { ++runs; }, [&] { return available; });
    EXPECT_FALSE(router.IsEnabled(59392, idle));
    available = true;
    EXPECT_TRUE(router.IsEnabled(59392, idle));
}

TEST(CloseGuard, PendingActionAndBusyOutputHoldTheWindowOpen)
{
    int closed = 0, stopped = 0, asked = 0;
    bool monitoring = true;
    bool answer = true;
    structCloseHooks hooks;
    hooks.fnSaveModifiedProject = [&] { ++asked; return answer; };
    hooks.fnIsMonitoring = [&] { return monitoring; };
    hooks.fnStopMonitoring = [&] { ++stopped; monitoring = false; };
    hooks.fnCloseProject = [&] { ++closed; };

    bool busy = false;
    EXPECT_EQ(g_fHandleCloseRequest(busy, 2, hooks), EnumCloseDecision::IgnoredPending);
    // Asked twice to show that a refused request leaves the pending action in force; nobody is
    // asked about saving either time.
    EXPECT_EQ(g_fHandleCloseRequest(busy, 2, hooks), EnumCloseDecision::IgnoredPending);
    EXPECT_EQ(asked, 0);

    busy = true;
    EXPECT_EQ(g_fHandleCloseRequest(busy, 0, hooks), EnumCloseDecision::IgnoredBusy);
    // The flag is passed by reference and cleared by the refused request, so the next request is
    // no longer held up by it.
    EXPECT_FALSE(busy);
    EXPECT_EQ(closed, 0);

    answer = false;
    EXPECT_EQ(g_fHandleCloseRequest(busy, 0, hooks), EnumCloseDecision::Cancelled);
    // The question about saving comes before monitoring is stopped, so cancelling leaves the
    // online state untouched.
    EXPECT_EQ(stopped, 0);
    answer = true;
    // With the answer yes, monitoring is stopped once and the project closed once.
    EXPECT_EQ(g_fHandleCloseRequest(busy, 0, hooks), EnumCloseDecision::Close);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(closed, 1);
}

} // namespace

namespace {

TEST(CommandRules, PLCControlCommandsFollowTheModelAndTheFramesBusyState)
{
    structFrameState idle;                 // no project
    structFrameState open;
    open.bProjectOpen = true;
    // Having a project and having a data centre are separate conditions, so both are set here; the
    // idle state has neither.
    open.bHasDataCenter = true;
    open.strPLCModel = "QX310KA";
    structFrameState pending = open;
    pending.nPendingAction = 1;
    structFrameState monitoring = open;
    monitoring.bMonitoring = true;
    structFrameState lcd = open;
    // Written in lower case on purpose, as the model must be recognised in any case.
    lcd.strPLCModel = "qxnr-4410kg";
    structFrameState qxnw = open;
    qxnw.strPLCModel = "QXNW";
    // The series flag is set along with the name, since a rule may look at either of them.
    qxnw.bQXNWSeries = true;
    structFrameState inverter = open;
    // The model name stays the same as in the open state, so the inverter rows depend on this flag
    // alone.
    inverter.bInverterMenu = true;

    struct Case { int id; const structFrameState& state; bool allowed; };
    const Case cases[] = {
        // Run, stop and clearing the errors need no project, only no job waiting.
        {32843, idle, true}, {32844, idle, true}, {33071, idle, true}, {32843, pending, false},
        {32844, monitoring, true}, {33134, idle, true}, {33133, pending, false},
        // The erasing commands: not while monitoring, not while a job waits.
        {32887, idle, true}, {32887, monitoring, false}, {32887, pending, false}, {33131, monitoring, false},
        {33009, open, true}, {33009, monitoring, false}, {32885, monitoring, false}, {32886, monitoring, false},
        {32978, monitoring, false}, {32978, open, true},
        // Reset: a data centre and no QXNW model.
        {32888, idle, false}, {32888, open, true}, {32888, qxnw, false}, {32888, pending, false},
        // The LCD clear only for its model (any case).
        {33144, open, false}, {33144, lcd, true}, {33144, idle, false},
        // The inverter commands: without a project, or with a model that has the menu.
        {33116, idle, true}, {33116, open, false}, {33116, inverter, true}, {33118, inverter, true},
        // The clock: a project whose model is not "QXNW".
        {32890, idle, false}, {32890, open, true}, {32890, qxnw, false}, {32890, pending, false},
        // The card: the transfer is kept off, the passwords are open.
        {33115, open, false}, {33121, idle, true}, {33122, open, true}, {33122, pending, false},
        // Download and upload stay off while a job waits.
        {32882, open, true}, {32882, pending, false}, {32881, pending, false},
    };
    for (const Case& c : cases) EXPECT_EQ(g_fIsCommandAllowed(c.id, c.state), c.allowed) << c.id;
}

} // namespace
