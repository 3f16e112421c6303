// The password dialogs offscreen: the program password dialog's fields by
// mode; the project password dialog's length limit, the removal question and its No.

#include "app/CryptSetDlg.h"
#include "GuiTestSupport.h"

#include "model/FileProp.h"

#include "model/StringTable.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the steps one after the other, each on the modal widget in front at that
// moment; a step returns false while the widget it waits for is not yet there.
// The driver lives as long as the test that made it: its timer and steps go with it.
class CModalDriver {
public:
    using Step = std::function<bool(QWidget*)>;
    explicit CModalDriver(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* front = QApplication::activeModalWidget();
            if (m_steps.empty() || !front) return;
            if (m_steps.front()(front)) m_steps.erase(m_steps.begin());
            if (m_steps.empty()) m_timer.stop();
        });
        m_timer.start();
    }
    bool Done() const { return m_steps.empty(); }

private:
    std::vector<Step> m_steps;
    QTimer m_timer;
};

void clickOk(QWidget* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

TEST(ProjectPasswordDlg, BothEmptyAsksToRemoveAndNoKeepsTheDialogOpen)
{
    std::string question;
    bool stillOpen = false;
    CModalDriver driver({
        [](QWidget* d) {
            if (d->objectName() != "PCryptSet") return false;
            QTimer::singleShot(0, [d] { clickOk(d); });
            return true;
        },
        [&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message) return false;
            question = message->text().toStdString();
            message->button(QMessageBox::No)->click();
            return true;
        },
        [&](QWidget* d) {
            if (qobject_cast<QMessageBox*>(d)) return false;
            stillOpen = d->objectName() == "PCryptSet";
            auto* password = d->findChild<QLineEdit*>("Password");
            auto* confirm = d->findChild<QLineEdit*>("Confirm");
            password->setText("123456789");
            confirm->setText("12345678");
            EXPECT_EQ("12345678", password->text().toStdString());  // the ninth character is refused
            EXPECT_EQ(QLineEdit::Password, password->echoMode());
            QTimer::singleShot(0, [d] { clickOk(d); });
            return true;
        },
    });
    std::string password = "old";
    ASSERT_TRUE(g_fRunProjectPasswordDlg(nullptr, password));
    EXPECT_EQ(g_fLoadString(63362), question);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ("12345678", password);
    EXPECT_TRUE(driver.Done());
}

TEST(CryptSetDlg, DecryptingShowsOnePasswordFieldAndEncryptingTwo)
{
    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path());
    ASSERT_NE(started, nullptr);
    std::string program;
    for (const structFileProp& entry : *started->App().GetFileList())
        if (entry.FileType == k_nFileLD || entry.FileType == k_nFileIL) program = entry.FileName;
    ASSERT_FALSE(program.empty());
    for (const bool encrypt : {false, true}) {
        std::vector<std::string> fields;
        bool overlaps = false;
        CModalDriver driver({
            [&](QWidget* d) {
                if (d->objectName() != "CryptSet") return false;
                // Every field the dialog holds is one the user sees, each on a row of its own.
                const QList<QLineEdit*> edits = d->findChildren<QLineEdit*>();
                for (QLineEdit* edit : edits) {
                    fields.push_back(edit->objectName().toStdString());
                    for (QLabel* label : d->findChildren<QLabel*>())
                        if (label->isVisible() && label->geometry().intersects(edit->geometry())) overlaps = true;
                }
                QTimer::singleShot(0, [d] {
                    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
                });
                return true;
            },
        });
        bool all = false;
        EXPECT_FALSE(g_fRunCryptSetDlg(nullptr, started->Frame(), started->App(), program, encrypt, all));
        const std::vector<std::string> expected =
            encrypt ? std::vector<std::string>{"Password", "Confirm"} : std::vector<std::string>{"Password"};
        EXPECT_EQ(fields, expected) << (encrypt ? "encrypt" : "decrypt");
        EXPECT_FALSE(overlaps) << (encrypt ? "encrypt" : "decrypt");
        EXPECT_TRUE(driver.Done());
    }
}
