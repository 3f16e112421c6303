// The system-block sheet with every page the IDE builds, on a shipped model
// that offers them all: each page shown, a cell of the inverter list being
// edited, then the sheet closed and destroyed. The page views and the grid
// widgets in them go while the pages they show are still there; a view that
// outlived its page would read freed memory here (the sanitizer build tells).

#include "ModelSystemBlock.h"

#include "app/EditorRegistration.h"
#include "model/DCenter.h"
#include "model/SysBlockData.h"
#include "sysblock/ConMDIPageView.h"
#include "sysblock/SBSet.h"
#include "tables/gridview/GridTableWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class SystemBlockTeardown : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fRegisterSystemBlockPages();
        ASSERT_TRUE(model.bLoaded);
        model.OfferEveryPage();
    }

    CModelCentre model{"QX310KA"};
    CDCenter& centre = model.centre;
};

} // namespace

TEST_F(SystemBlockTeardown, ClosingTheSheetWithEveryPageShownLeavesTheProjectAsItWas)
{
    auto sheet = std::make_unique<CSBSet>(centre, 0, true);
    sheet->show();
    QTabWidget* tabs = sheet->Tabs();
    std::set<QString> captions;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        captions.insert(tabs->tabText(i));
        EXPECT_TRUE(sheet->Sheet().Page(static_cast<size_t>(i)).m_bShown) << tabs->tabText(i).toStdString();
    }
    // Every page of the sheet, the grid pages among them.
    EXPECT_EQ(tabs->count(), 16);
    for (const char* caption : {"变频器配置", "中断优先级", "特殊模块配置", "通讯口", "Can口设置", "通信模块", "MODBUS便捷指令"})
        EXPECT_EQ(captions.count(QString::fromUtf8(caption)), 1u) << caption;

    // The inverter list is left with a cell in its editor and the focus there.
    CconMDIPageView* inverters = nullptr;
    for (int i = 0; i < tabs->count() && !inverters; ++i)
        if ((inverters = dynamic_cast<CconMDIPageView*>(sheet->View(i))))
            tabs->setCurrentIndex(i);
    ASSERT_TRUE(inverters);
    CGridTableWidget* grid = inverters->GridWidget();
    const QModelIndex cell = grid->model()->index(0, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    if (auto* editor = grid->findChild<QLineEdit*>()) {
        editor->setFocus();
        editor->setText("3");
    }

    sheet->reject();
    sheet.reset();
    QApplication::processEvents();
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
    EXPECT_FALSE(centre.IsModified());
}
