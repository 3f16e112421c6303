#pragma once
// The CANopen master sheet behind a system-block page, offscreen: the pages
// fixture with one device file in the configuration folder (found through
// TARVIK_CONFIG_DIR), the project's data centre with its D range behind the
// editor host, and the sheet's modal run put back afterwards.

#include "commcfg/canopen/CanOpenPagesRegistration.h"
#include "commcfg/canopen/tests/CanOpenPagesFixture.h"
#include "docview/tests/FakeEditorHost.h"
#include "sysblock/SBSet.h"

#include <QDialog>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdlib>

class CanOpenSheetViewFixture : public CanOpenPagesFixture {
protected:
    void SetUp() override
    {
        CanOpenPagesFixture::SetUp();
        WriteFile("config/dev.eds", DeviceEds("Device", {"6000,1,5,ro,1,In 1", "6200,1,5,rw,1,Out 1"}));
        ::setenv("TARVIK_CONFIG_DIR", (folder / "config").c_str(), 1);
        centre.SetLexer(&lexer, nullptr, nullptr);
        host.pDataCenter = &centre;
    }
    void TearDown() override
    {
        g_fRunCanOpenMasterSheet() = [](QDialog& dialog) { return dialog.exec(); };
        ::unsetenv("TARVIK_CONFIG_DIR");
        CanOpenPagesFixture::TearDown();
    }
    // The sheet's page of a view class, made current.
    template <class View>
    static View* PageView(CSBSet& set)
    {
        for (int tab = 0; tab < set.Tabs()->count(); ++tab)
            if (auto* view = dynamic_cast<View*>(set.View(tab))) {
                set.Tabs()->setCurrentIndex(tab);
                return view;
            }
        return nullptr;
    }
    // The first product of a file in the master sheet's device tree.
    static QTreeWidgetItem* ProductItem(QTreeWidget* tree, const QString& file = QStringLiteral("dev.eds"))
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == file && tree->topLevelItem(i)->childCount())
                return tree->topLevelItem(i)->child(0);
        return nullptr;
    }

    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
};
