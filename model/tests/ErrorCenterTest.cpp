/*
 * Sends messages through the error centre and checks what reaches the output pane and what can be
 * fetched back afterwards. The centre looks up a code's text, fills in the arguments, keeps the
 * record in the list of its page and notifies the pane through the message port. A message from a
 * worker thread arrives when the UI thread processes the port, whereas one from the UI thread
 * arrives within the call. The centre is reached through static calls, so the fixture resets it
 * before and after each test and gives it a new pane and text table.
 */
#include "model/ErrorCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>
#include "platform/tests/LastOf.h"

using platform::CMessagePort;
using platform::LPARAM;
using platform::LRESULT;
using platform::WPARAM;

namespace {

// Answers from a fixed map and leaves format and kind untouched for an unknown code. An empty code
// is not in the map, so code[0] is read only after a match.
class CTableSource : public IErrorTextSource {
public:
    bool FindErrorText(const std::string& code, int, std::string& format, int& kind) const override
    {
        auto it = m_texts.find(code);
        if (it == m_texts.end()) return false;
        format = it->second;
        kind = code[0] == 'W' ? 2 : 1;
        return true;
    }
    std::map<std::string, std::string> m_texts{{"E0024", "操作数%s超出范围"}, {"E0003", "第%d行: %s 错误 100%%"}};
};

// The output pane as the centre sees it: what it was sent, and on which thread.
struct OutputPane {
    struct Seen {
        WPARAM wParam;
        std::string text;
        int index;
        std::thread::id thread;
    };
    std::vector<Seen> seen;
    // The handler captures this, so a pane must stay at its address while it is registered. The
    // vector is declared before the id and therefore exists before the handler can run.
    platform::TargetId id = CMessagePort::Instance().Register([this](uint32_t msg, WPARAM w, LPARAM l) -> LRESULT {
        EXPECT_EQ(msg, WM_OUTPUT_MESSAGE);
        auto* record = reinterpret_cast<const structErrorMessage*>(l);
        // Text and index are copied out, so later checks do not depend on how long the record
        // lives. A message without a record is kept with empty text and index -1.
        seen.push_back({w, record ? record->strMessage : "", record ? record->nLineIndex : -1,
                        std::this_thread::get_id()});
        return 0;
    });
    // Ends the registration before the captured object disappears.
    ~OutputPane() { CMessagePort::Instance().Unregister(id); }
};

class ErrorCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests run on this thread, so declaring it the UI thread is what makes direct calls
        // deliver directly and worker calls go through the port.
        CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
        // Drops what an earlier test left, so that message indices start at 0 again.
        CErrorCenter::Destroy();
        CErrorCenter::SetOutputWnd(pane.id);
        CErrorCenter::SetErrorTextSource(&table);
    }
    // Runs while table and pane still exist, because the fixture's members are destroyed only
    // after TearDown. The centre was given a pointer to the table.
    void TearDown() override { CErrorCenter::Destroy(); }

    // The tests pass the result to AddMessage and neither use nor delete it afterwards, so any
    // further field has to be set before that call.
    static structErrorMessage* record(const std::string& code, int page)
    {
        auto* r = new structErrorMessage;
        r->strCode = code;
        r->nDisplayPage = page;
        return r;
    }

    CTableSource table;
    OutputPane pane;
};

} // namespace

TEST_F(ErrorCenterTest, WorkerMessageReachesThePaneOnTheUIThreadAndTheSenderWaits)
{
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        CErrorCenter::AddMessage(record("E0024", ERROR_PAGE_COMPILE), "D8000");
        returned = true;
    });
    // The handler runs on this thread inside WaitAndProcess, so the vector needs no lock. Joining
    // the worker before this loop could hang, since a sender waiting for delivery depends on this
    // thread to process the port.
    while (pane.seen.empty())
        CMessagePort::Instance().WaitAndProcess(10);
    worker.join();
    EXPECT_TRUE(returned);
    ASSERT_EQ(pane.seen.size(), 1u);
    EXPECT_EQ(pane.seen[0].thread, std::this_thread::get_id());
    // The stored text is the table's entry filled in; the code stays in its own field.
    EXPECT_EQ(pane.seen[0].text, "操作数D8000超出范围");
    EXPECT_EQ(pane.seen[0].index, 0);
}

TEST_F(ErrorCenterTest, UIThreadMessageIsDeliveredDirectly)
{
    CErrorCenter::AddMessage(record("E0003", ERROR_PAGE_COMPILE), "LD", 12);
    ASSERT_EQ(pane.seen.size(), 1u); // no queue, no wait
    // The line number 12 fills %d, LD fills %s, and the doubled percent sign comes out as a single
    // one.
    EXPECT_EQ(pane.seen[0].text, "第12行: LD 错误 100%");

    // A record without a code brings its own text, which must pass through without lookup or
    // formatting.
    auto* info = record("", ERROR_PAGE_COMM);
    info->strMessage = "....编译结果(工程:Demo)....";
    CErrorCenter::AddMessage(info);
    EXPECT_EQ(g_fLastOf(pane.seen).text, "....编译结果(工程:Demo)....");
}

TEST_F(ErrorCenterTest, CodeMissingFromTheTableStillShowsCodeAndArgument)
{
    // For an unknown code the text becomes the argument alone, and the code itself when the
    // argument is empty.
    CErrorCenter::AddMessage(record("E0043", ERROR_PAGE_COMPILE), "C300");
    EXPECT_EQ(g_fLastOf(pane.seen).text, "C300");
    CErrorCenter::AddMessage(record("E0043", ERROR_PAGE_COMPILE), "");
    EXPECT_EQ(g_fLastOf(pane.seen).text, "E0043"); // nothing else is known of it
    // This form of GetMessage reads the code from the record and returns the table's entry
    // unformatted, with %s still in it.
    structErrorMessage lookup;
    lookup.strCode = "E0043";
    EXPECT_FALSE(CErrorCenter::GetMessage(lookup));
    lookup.strCode = "E0024";
    ASSERT_TRUE(CErrorCenter::GetMessage(lookup));
    EXPECT_EQ(lookup.strMessage, "操作数%s超出范围");
}

TEST_F(ErrorCenterTest, ClearingAPageSendsItsCodeOnlyWhenItHeldMessages)
{
    struct Case { int page; WPARAM code; };
    for (Case c : {Case{ERROR_PAGE_COMM, 3}, Case{ERROR_PAGE_COMPILE, 4}, Case{ERROR_PAGE_CONVERT, 5},
                   Case{ERROR_PAGE_FIND, 6}}) {
        CErrorCenter::AddMessage(record("E0024", c.page), "x");
        // Forgets the notice that adding the message caused, so the count below covers clearing
        // alone.
        pane.seen.clear();
        CErrorCenter::ClearMessage(c.page);
        ASSERT_EQ(pane.seen.size(), 1u) << c.page;
        EXPECT_EQ(pane.seen[0].wParam, c.code);
        CErrorCenter::ClearMessage(c.page); // already empty: the pane is not told again
        EXPECT_EQ(pane.seen.size(), 1u);
    }
}

TEST_F(ErrorCenterTest, MessagesAreFetchedByIndexAndPage)
{
    CErrorCenter::AddMessage(record("E0024", ERROR_PAGE_COMM), "a");
    auto* compile = record("E0024", ERROR_PAGE_COMPILE);
    compile->strFile = "/p/POUS/MAIN.IL";
    compile->nPosKind = ERROR_POS_IL;
    compile->nILLine = 4;
    CErrorCenter::AddMessage(compile, "b");
    CErrorCenter::AddMessage(record("E0024", ERROR_PAGE_CONVERT), "c"); // shares the compile list

    // The compile record has index 0 and the convert record index 1 because both are in one list.
    // The communication record has a list of its own and does not shift them, so index 2 is
    // already past the end.
    structErrorMessage out;
    ASSERT_TRUE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, out));
    EXPECT_EQ(out.strFile, "/p/POUS/MAIN.IL");
    EXPECT_EQ(out.nILLine, 4);
    ASSERT_TRUE(CErrorCenter::GetMessage(1, ERROR_PAGE_COMPILE, out));
    EXPECT_EQ(out.strMessage, "操作数c超出范围");
    EXPECT_EQ(out.strCode, "E0024");
    EXPECT_EQ(out.nLineIndex, 1);
    EXPECT_FALSE(CErrorCenter::GetMessage(2, ERROR_PAGE_COMPILE, out));
    EXPECT_FALSE(CErrorCenter::GetMessage(-1, ERROR_PAGE_COMM, out));
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMM), 1u);

    CErrorCenter::ClearAllMessage();
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 0u);
    EXPECT_FALSE(CErrorCenter::GetMessage(0, ERROR_PAGE_COMM, out));
}

TEST(ErrorCenterFormat, OnlyKnownPlaceHoldersAreFilled)
{
    // One argument fills every %s. Unknown marks and a lone percent sign at the end are copied as
    // they are, and %d becomes 7 when the last argument is true.
    EXPECT_EQ(CErrorCenter::FormatMessageText("%s and %s", "X", 0, false), "X and X");
    EXPECT_EQ(CErrorCenter::FormatMessageText("%x %n %", "X", 0, false), "%x %n %");
    EXPECT_EQ(CErrorCenter::FormatMessageText("D%d", "", 7, true), "D7");
}
