// The find sheet's logic without widgets: button checks and their messages,
// what a request carries and stores, the need-find-first rule, the window place.

#include "app/FindSheetState.h"
#include "model/SimpleDatas.h"
#include "platform/Prompter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests drive the state directly and watch three places: the prompter for messages, kinds and
// seen for what the owner is sent, and store for what is saved. The state works on a pointer to
// store, so store is declared first and outlives it.
class FindSheetStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        state.InitFromSettings(&store);
        // The owner notes the find text at the moment of the call, which shows that the state has
        // taken over the page's text before it sends the request. The answer 7 is an arbitrary
        // value to recognise on its way back.
        state.SetOwner([this](int kind) {
            kinds.push_back(kind);
            seen.push_back(state.FindString());
            return 7L;
        });
    }
    // The prompter is a member of the fixture, so the global pointer to it has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    CSimpleDatas store;
    CFindSheetState state;
    platform::CScriptedPrompter prompter;
    std::vector<int> kinds;
    std::vector<std::string> seen;
};

TEST_F(FindSheetStateTest, RefusedButtonsShowTheirMessageMoveTheFocusAndSendNothing)
{
    struct Case {
        int page, button;
        const char *find, *replace;
        const char* message;
        int focus;
    };
    // The find column fills the find text of both pages and the line number too, so one row can
    // serve whichever page its button is on. In the rows with "abc" twice both texts are present,
    // and only their being identical causes the refusal.
    const Case cases[] = {
        {FIND_PAGE_FIND, FIND_BTN_FIND_NEXT, "", "", "请输入要查找的内容", FIND_FOCUS_FIND_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT, "", "b", "请输入要查找的内容", FIND_FOCUS_FIND_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_REPLACE, "", "b", "请输入要查找的内容", FIND_FOCUS_FIND_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_REPLACE, "a", "", "请输入要替换的内容", FIND_FOCUS_REPLACE_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL, "a", "", "请输入要替换的内容", FIND_FOCUS_REPLACE_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_REPLACE, "abc", "abc", "查找和替换内容不能完全相同", FIND_FOCUS_REPLACE_EDIT},
        {FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL, "abc", "abc", "查找和替换内容不能完全相同", FIND_FOCUS_REPLACE_EDIT},
        {FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT, "", "", "请输入转至的行号", FIND_FOCUS_LINE_EDIT},
    };
    for (const Case& c : cases) {
        // The messages are compared as a whole list, so those of the row before must be gone.
        prompter.Clear();
        state.FindPage().strFind = c.find;
        state.ReplacePage().strFind = c.find;
        state.ReplacePage().strReplace = c.replace;
        state.GotoLine() = c.find;
        const structFindButtonOutcome out = state.Press(c.page, c.button);
        EXPECT_FALSE(out.bSent) << c.message;
        EXPECT_EQ(out.nFocus, c.focus) << c.message;
        EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{c.message});
    }
    // Checked after the loop, as neither list nor store is reset between rows: a single request or
    // write by one of them would show here.
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(FindSheetStateTest, EachButtonSendsItsKindAndTheOwnersAnswerComesBack)
{
    state.FindPage().strFind = "X0";
    state.ReplacePage() = {"abc", "ABC", 0, 1, 0}; // equal only when case is ignored: accepted
    state.GotoLine() = "25";
    EXPECT_EQ(state.Press(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT).nResult, 7);
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    state.Press(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    // The kind depends on page and button together: the same find-next button sends FIND_NEXT from
    // the find and replace pages but FIND_GOTO from the go-to page.
    EXPECT_EQ(kinds, (std::vector<int>{FIND_NEXT, FIND_NEXT, FIND_REPLACE, FIND_REPLACE_ALL, FIND_GOTO}));
    // A go-to request has no text of its own: the line number travels as the find text.
    EXPECT_EQ(seen, (std::vector<std::string>{"X0", "abc", "abc", "abc", "25"}));
    EXPECT_TRUE(prompter.MessageTexts().empty());
    EXPECT_TRUE(state.Press(FIND_PAGE_FIND, FIND_BTN_CANCEL).bClose);
}

TEST_F(FindSheetStateTest, SettingsAreWrittenOnlyByRequestsAndReplaceWithOnlyByReplacing)
{
    // Changing a page's values without a request changes nothing the views read.
    state.FindPage() = {"  ", "", 1, 0, 0};
    // The page already has match case at 1, yet the state still answers 0 until a button sends the
    // request.
    EXPECT_EQ(state.MatchCase(), 0);
    EXPECT_TRUE(store.Keys().empty());

    state.Press(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT); // only spaces: sent unchanged
    std::string text;
    // Starts at -1 so that a value left unwritten can't be taken for a stored 0 or 1.
    int flag = -1;
    ASSERT_TRUE(store.Get("FindWhat", text));
    EXPECT_EQ(text, "  ");
    ASSERT_TRUE(store.Get("bMatchCase", flag));
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(store.Get("bWholeWord", flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(store.Contains("ReplaceWith"));
    EXPECT_EQ(state.SearchDown(), 0);

    state.ReplacePage() = {"a", "b", 0, 1, 1};
    // Finding from the replace page takes over both texts but saves only the find side; it needs
    // the replace-all press below to put "b" into the store.
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_FALSE(store.Contains("ReplaceWith"));
    EXPECT_EQ(state.ReplaceString(), "b"); // the sheet holds it, the store does not
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    ASSERT_TRUE(store.Get("ReplaceWith", text));
    EXPECT_EQ(text, "b");

    // Go to stores nothing but carries the line in the find text.
    store.Clear();
    state.GotoLine() = "25";
    state.Press(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(state.FindString(), "25");
    // Activating a page copies the sheet's current find text into it. Before these calls the find
    // page held two spaces and the replace page "a"; afterwards both hold the 25 left by the go-to
    // request.
    state.OnPageActivated(FIND_PAGE_FIND);
    state.OnPageActivated(FIND_PAGE_REPLACE);
    EXPECT_EQ(state.FindPage().strFind, "25");
    EXPECT_EQ(state.ReplacePage().strFind, "25");
}

TEST_F(FindSheetStateTest, StoredValuesAreLoadedWhenPresentWithTheirType)
{
    CSimpleDatas saved;
    saved.Set("FindWhat", std::string("Y1"));
    saved.Set("ReplaceWith", std::string("Y2"));
    saved.Set("bMatchCase", 1);
    saved.Set("bWholeWord", std::string("1")); // not an integer: ignored
    CFindSheetState loaded;
    // A second state on a store of its own, so that the values are present before loading; the
    // fixture's state was initialised from an empty store.
    loaded.InitFromSettings(&saved);
    EXPECT_EQ(loaded.FindString(), "Y1");
    EXPECT_EQ(loaded.ReplaceString(), "Y2");
    EXPECT_EQ(loaded.MatchCase(), 1);
    // The text "1" isn't converted: the value of the wrong type is passed over and the flag stays
    // 0.
    EXPECT_EQ(loaded.MatchWholeWord(), 0);
    EXPECT_EQ(loaded.SearchDown(), 1);
    // The pages start with their own defaults whatever is stored.
    EXPECT_EQ(loaded.FindPage().bMatchCase, 0);
    EXPECT_EQ(loaded.FindPage().bWholeWord, 1);
    EXPECT_EQ(loaded.FindPage().bDown, 1);
}

TEST_F(FindSheetStateTest, NeedFindFirstIsSetOnInitAndHideAndClearedByFindAndReplace)
{
    state.FindPage().strFind = "a";
    state.ReplacePage() = {"a", "b", 0, 1, 1};
    state.GotoLine() = "3";
    state.OnWindowInitialised();
    EXPECT_EQ(state.NeedFindFirst(), 1);
    // Replace-all and go-to are sent but leave the flag at 1; only find-next and a single replace
    // clear it.
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL);
    state.Press(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(state.NeedFindFirst(), 1);
    state.Press(FIND_PAGE_FIND, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(state.NeedFindFirst(), 0);
    // Hiding sets the flag again, so the replace press that follows starts from 1 and its clearing
    // can be seen.
    state.OnWindowHidden();
    EXPECT_EQ(state.NeedFindFirst(), 1);
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE);
    EXPECT_EQ(state.NeedFindFirst(), 0);
    state.OnWindowHidden();
    state.Press(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT);
    EXPECT_EQ(state.NeedFindFirst(), 0);
}

TEST_F(FindSheetStateTest, ReplacingIsRefusedWhileNotAllowedButFindingGoesOn)
{
    state.ReplacePage() = {"a", "b", 0, 1, 1};
    // Both texts are filled in and differ, so the refusals below can come only from this switch.
    state.SetReplaceAllowed(0);
    EXPECT_FALSE(state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE).bSent);
    EXPECT_FALSE(state.Press(FIND_PAGE_REPLACE, FIND_BTN_REPLACE_ALL).bSent);
    EXPECT_TRUE(state.Press(FIND_PAGE_REPLACE, FIND_BTN_FIND_NEXT).bSent);
    EXPECT_EQ(kinds, std::vector<int>{FIND_NEXT});
}

// A coordinate of 65535 in either direction means no stored place. Otherwise each axis is handled
// by itself: from 10 pixels before the far edge onwards the sheet is moved fully onto the screen.
// So x = 1269 stays although the sheet hangs over the edge, while 1270 becomes 1280 - 300 = 980
// and y = 990 becomes 1000 - 200 = 800. Negative places are kept as they are.
TEST(FindSheetPlace, StoredPlaceIsUsedAndPulledBackAtTheFarEdges)
{
    struct Case {
        long x, y;
        bool placed;
        int ex, ey;
    };
    // Sheet 300 x 200 on a 1280 x 1000 screen.
    const Case cases[] = {
        {65535, 65535, false, 0, 0}, {65535, 40, false, 0, 0}, {40, 65535, false, 0, 0},
        {100, 50, true, 100, 50},    {-20, -5, true, -20, -5}, {1269, 989, true, 1269, 989},
        {1270, 990, true, 980, 800}, {5000, 50, true, 980, 50},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        EXPECT_EQ(CFindSheetState::PlaceWindow(c.x, c.y, 300, 200, 1280, 1000, x, y), c.placed) << c.x;
        // The output coordinates count only when a place was given, so they aren't compared for
        // the refused rows.
        if (!c.placed) continue;
        EXPECT_EQ(x, c.ex) << c.x;
        EXPECT_EQ(y, c.ey) << c.y;
    }
}

} // namespace
