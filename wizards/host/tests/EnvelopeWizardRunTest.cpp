// The envelope wizard plug-in run by the host from the program's wizard
// folder, its dialogs driven as a user would (offscreen), and what it
// generated inserted into a project on disk.

#include "HostFixture.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "defs/LexerCreater.h"
#include "model/ILData.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// One user step per tick (each tick runs while the previous step's action is pending, so
// an action is queued and the tick returns): fills the outline editor with two steps and
// confirms it, and walks the wizard's pages with Next to Finish.
void g_fDriveEnvelopeWizard(int& outlines, int& nexts)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const QString kind = modal->metaObject()->className();
    if (kind == "CPTOOutlineDlg") {
        auto* speed = modal->findChild<QSpinBox*>("speed");
        auto* pulses = modal->findChild<QSpinBox*>("pulses");
        auto* add = modal->findChild<QPushButton*>("newStep");
        if (!speed || !pulses || !add) return;
        speed->setValue(10500);
        pulses->setValue(1000);
        add->click();
        speed->setValue(20000);
        pulses->setValue(5000);
        add->click();
        ++outlines;
        QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
    } else if (kind == "CPTOGuideDlg") {
        if (auto* next = modal->findChild<QPushButton*>("next")) {
            ++nexts;
            // Queued: the page's Next may open a modal dialog, whose own
            // loop must see this timer again.
            QMetaObject::invokeMethod(next, "click", Qt::QueuedConnection);
        }
    } else {
        // Any message box means the run went another way than scripted.
        ADD_FAILURE() << "unexpected " << kind.toStdString();
        modal->close();
    }
}

// A user who is told the block's D words are in use answers No, moves the
// block to D4000 and goes on; the question's text is kept.
void g_fDriveAroundATakenBlock(int& outlines, QString& question, bool& moved)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        question = box->text();
        if (QAbstractButton* no = box->button(QMessageBox::No)) QMetaObject::invokeMethod(no, "click", Qt::QueuedConnection);
        return;
    }
    if (!question.isEmpty() && !moved && modal->metaObject()->className() == QString("CPTOGuideDlg")) {
        auto* address = modal->findChild<QLineEdit*>("address");
        if (!address || !address->isVisible()) return;
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Delete);
        QTest::keyClicks(address, "D4000");
        moved = true;
    }
    int nexts = 0;
    g_fDriveEnvelopeWizard(outlines, nexts);
}

class CEnvelopeWizardRun : public CWizardHostFixture {
protected:
    void SetUp() override
    {
        CWizardHostFixture::SetUp();
        ASSERT_TRUE(ILexerCreater().CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", m_hw, m_inst));
        m_dc.SetLexer(m_hw, m_inst, nullptr);
        SetMask(2);
        m_guide.SetConfigPath(TARVIK_CONFIG_DIR);
    }
    void TearDown() override
    {
        m_dc.SetLexer(nullptr, nullptr, nullptr);
        if (m_hw) m_hw->ReleaseLexer();
        if (m_inst) m_inst->ReleaseLexer();
        CWizardHostFixture::TearDown();
    }
    IHWLexer* m_hw = nullptr;
    IInstLexer* m_inst = nullptr;
};

TEST_F(CEnvelopeWizardRun, TheFinishedWizardsTwoSubroutinesAreAddedToTheProject)
{
    int outlines = 0, nexts = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { g_fDriveEnvelopeWizard(outlines, nexts); });
    driver.start(20);
    ASSERT_TRUE(m_guide.RunInstruction("PTO"));
    driver.stop();
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(nexts, 4); // three pages left with Next, then Finish

    const structFileProp* set = ByCaption("PLS_SET");
    const structFileProp* exe = ByCaption("PLS_EXE");
    ASSERT_TRUE(set && exe);
    EXPECT_EQ(set->ProgType, k_nProgSubroutine);
    EXPECT_LT(set->POUID, 64);
    CILData param, exec;
    ASSERT_TRUE(param.OpenFile(m_pc.GetFilePath(*set)));
    ASSERT_TRUE(exec.OpenFile(m_pc.GetFilePath(*exe)));
    const std::string body = "\nLD SM0\nDMOV 10500 D3000\nDMOV 1000 D3002\nDMOV 20000 D3004\nDMOV 5000 D3006\n"
                             "DMOV 100000 D3008\nMOV 500 D3010\nMOV 1000 D3011\nMOV 1000 D3012\n";
    const std::string& text = param.GetText();
    ASSERT_GT(text.size(), body.size());
    EXPECT_EQ(text.substr(text.size() - body.size()), body);
    EXPECT_EQ(text.rfind("//", 0), 0u); // the comment comes first
    const std::string& execText = exec.GetText();
    EXPECT_EQ(execText.substr(execText.size() - 23), "\nLD SM0\nPLS D3000 2 Y0\n");
}

// The envelope block at its default D3000 would write over the block of a
// positioning subroutine there: the wizard says so, naming the program and
// the words, before it generates, and the user moves the block.
TEST_F(CEnvelopeWizardRun, ABlockOverAnotherWizardsBlockIsNamedBeforeItIsGenerated)
{
    // A positioning subroutine at D3000: its counter and its blocks from D3002.
    GuideLineList lines;
    std::vector<std::string> texts = {"LD SM0", "LD= D3000 0"};
    for (int d = 3002; d <= 3013; ++d) texts.push_back("MOV 0    D" + std::to_string(d));
    texts.push_back("INC D3000");
    for (const std::string& text : texts) {
        lines.push_back(std::make_unique<structBaseData>());
        lines.back()->Text = text;
    }
    ASSERT_TRUE(m_guide.InsertChildProgram("POS_EXE", &lines));

    int outlines = 0;
    QString question;
    bool moved = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { g_fDriveAroundATakenBlock(outlines, question, moved); });
    driver.start(20);
    ASSERT_TRUE(m_guide.RunInstruction("PTO"));
    driver.stop();
    EXPECT_TRUE(moved);
    EXPECT_TRUE(question.contains("D3000\uFF5ED3012")) << question.toStdString();
    EXPECT_TRUE(question.contains("POS_EXE: D3000\n")) << question.toStdString();
    EXPECT_TRUE(question.contains("POS_EXE: D3002\uFF5ED3012")) << question.toStdString();
    const structFileProp* set = ByCaption("PLS_SET");
    ASSERT_TRUE(set);
    CILData param;
    ASSERT_TRUE(param.OpenFile(m_pc.GetFilePath(*set)));
    EXPECT_NE(param.GetText().find("DMOV 10500 D4000\n"), std::string::npos) << param.GetText();
    EXPECT_EQ(param.GetText().find("D3000"), std::string::npos);
}

} // namespace

