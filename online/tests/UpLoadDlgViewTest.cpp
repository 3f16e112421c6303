// The upload options view offscreen: the boxes and the Upload button, whose
// upload password check runs against a FakePLC over loopback TCP.
#include "OnlineTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "online/KeptPasswords.h"
#include "online/UpLoadDlgView.h"
#include "platform/qt/QtMessagePortBinding.h"

namespace {

using namespace onlinetest;

class UpLoadViewTest : public OnlineTest {
protected:
    platform::CQtMessagePortBinding binding;
};

TEST_F(UpLoadViewTest, TheUploadButtonNeedsOneBoxAndThePasswordOfAProtectedPLC)
{
    CPasswordPLC passwords(responder);
    passwords.SetPassword(1, "up8");
    int asked = 0;
    CUpLoadDlg logic([&](const std::string& operation, std::string& text) {
        ++asked;
        EXPECT_EQ(operation, "上载");
        text = asked == 1 ? "wrong" : "up8";
        return true;
    });
    CUpLoadDlgView dialog(logic);
    for (QCheckBox* box : {dialog.ProgramBox(), dialog.SystemBlockBox(), dialog.DataBlockBox()})
        EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dialog.UploadButton()->isEnabled());
    dialog.ProgramBox()->click();
    dialog.DataBlockBox()->click();
    EXPECT_TRUE(dialog.UploadButton()->isEnabled());
    dialog.SystemBlockBox()->click();
    EXPECT_FALSE(dialog.UploadButton()->isEnabled());
    dialog.SystemBlockBox()->click();
    EXPECT_EQ(logic.m_bProgram, 0);
    EXPECT_EQ(logic.m_bSystemBlock, 1);
    EXPECT_EQ(logic.m_bDataBlock, 0);

    // Enter does not close the dialog.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(requests().empty());

    // A wrong entry keeps the dialog open; the right one closes it with IDOK.
    dialog.UploadButton()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.UploadButton()->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g_strUploadPassword, "up8");
}

} // namespace
