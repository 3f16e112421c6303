// The child frame's hold on its document: an owned document outlives the
// views over it; a kept document (an SFC element's inner ladder) is never
// deleted by the frame, and its keeper hears of the close only after the
// views are gone.

#include "docview/ChildFrame.h"
#include "docview/PlaceholderDoc.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A view that reads its document when it goes, as editor views do.
class CReadingView : public QWidget {
public:
    CReadingView(CMDIDocBase& doc, std::vector<std::string>& log) : m_doc(doc), m_log(log) {}
    ~CReadingView() override { m_log.push_back("view gone over " + m_doc.GetTitle()); }

private:
    CMDIDocBase& m_doc;
    std::vector<std::string>& m_log;
};

class ChildFrameKeptTest : public ::testing::Test {
protected:
    ChildFrameKeptTest()
    {
        m_template = structDocTemplate{1, 0, "CLadderDoc", "CLadderView", {}, {}, {}};
        m_template.fnCreateEditor = [this](CMDIDocBase& doc) -> QWidget* { return new CReadingView(doc, m_log); };
    }
    std::vector<std::string> m_log;
    structDocTemplate m_template;
};

TEST_F(ChildFrameKeptTest, TheViewsGoBeforeAnOwnedDocument)
{
    auto doc = std::make_unique<CPlaceholderDoc>(1);
    doc->SetTitle("MAIN");
    auto* frame = new CChildFrame(std::move(doc), m_template);
    EXPECT_FALSE(frame->IsKeptDocument());
    delete frame;
    EXPECT_EQ(m_log, (std::vector<std::string>{"view gone over MAIN"}));
}

TEST_F(ChildFrameKeptTest, AKeptDocumentStaysAndItsKeeperHearsOfTheCloseAfterTheViews)
{
    CPlaceholderDoc kept(1);
    kept.SetTitle("内置－S20");
    auto* frame = new CChildFrame(kept, m_template, [this] { m_log.push_back("closed"); });
    EXPECT_TRUE(frame->IsKeptDocument());
    EXPECT_EQ(frame->GetActiveDocument(), &kept);
    EXPECT_EQ(frame->windowTitle().toStdString(), "内置－S20");
    // A title change of the document reaches the frame while it shows it.
    kept.SetTitle("内置－S21");
    EXPECT_EQ(frame->windowTitle().toStdString(), "内置－S21");
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_log, (std::vector<std::string>{"view gone over 内置－S21", "closed"}));
    // The document is still whole and no longer tied to the frame.
    kept.SetTitle("after");
    EXPECT_EQ(kept.GetTitle(), "after");

    // Closed by its keeper: nothing is reported back.
    m_log.clear();
    auto* second = new CChildFrame(kept, m_template, [this] { m_log.push_back("closed"); });
    second->ForgetKeptDocument();
    second->CloseWithoutQuestion();
    delete second;
    EXPECT_EQ(m_log, (std::vector<std::string>{"view gone over after"}));
}

} // namespace
