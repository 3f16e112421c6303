// A widget that owns the logic its children show goes in the right order:
// the children first, while the logic is there, and nothing they say on
// their way out reaches the owner.

#include "platform/qt/ChildWidgetTeardown.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logic that says when it is used and when it goes.
class CProbeLogic {
public:
    explicit CProbeLogic(Log& log) : m_log(log) {}
    ~CProbeLogic() { m_log.push_back("logic gone"); }
    void Use(const std::string& by) { m_log.push_back(by + " used the logic"); }

private:
    Log& m_log;
};

// A child that lets go of the logic when it goes, as a table widget does.
class CProbeChild : public QWidget {
public:
    CProbeChild(CProbeLogic& logic, QWidget* parent) : QWidget(parent), m_logic(logic) {}
    ~CProbeChild() override { m_logic.Use("the child's destructor"); }

private:
    CProbeLogic& m_logic;
};

class CProbeOwner : public QDialog {
public:
    explicit CProbeOwner(Log& log) : m_logic(log), m_log(log)
    {
        auto* layout = new QVBoxLayout(this);
        auto* frame = new QWidget(this);
        new CProbeChild(m_logic, frame); // a grandchild
        layout->addWidget(frame);
        layout->addWidget(new CProbeChild(m_logic, this));
        m_pEdit = new QLineEdit(this);
        layout->addWidget(m_pEdit);
        connect(m_pEdit, &QLineEdit::editingFinished, this, [this] { m_logic.Use("a slot"); });
    }
    ~CProbeOwner() override
    {
        g_fDeleteChildWidgets(*this);
        m_log.push_back("children gone");
    }
    QLineEdit* m_pEdit;

private:
    CProbeLogic m_logic;
    Log& m_log;
};

TEST(ChildWidgetTeardown, TheChildrenGoWhileTheLogicIsThereAndTheirLastSignalsReachNoOne)
{
    Log log;
    auto* owner = new CProbeOwner(log);
    owner->show();
    owner->activateWindow();
    // An edited field with the focus: its going ends the editing.
    owner->m_pEdit->setFocus();
    owner->m_pEdit->setText("12");
    owner->m_pEdit->setModified(true);
    QApplication::processEvents();
    delete owner;
    EXPECT_EQ(log, (Log{"the child's destructor used the logic", "the child's destructor used the logic",
                        "children gone", "logic gone"}));
}

TEST(ChildWidgetTeardown, AChildThatTakesASiblingWithItIsDeletedOnce)
{
    QWidget owner;
    auto* first = new QWidget(&owner);
    auto* second = new QWidget(&owner);
    QObject::connect(first, &QObject::destroyed, second, [second] { delete second; });
    g_fDeleteChildWidgets(owner);
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());
}

} // namespace
