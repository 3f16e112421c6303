// Qt's own file dialog in the UI language: the kinds of its entries, and its
// sizes and dates written as that language writes them.

#include "app/QtTranslation.h"

#include "platform/tests/TestTempDir.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The texts the dialog's list shows for an entry: kind, size and date.
struct structShown {
    QString kind, size, date;
};

structShown shownFor(QFileDialog& dialog, const QString& name)
{
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            if (model->index(r, 0, root).data().toString() == name)
                return {model->index(r, 2, root).data().toString(), model->index(r, 1, root).data().toString(),
                        model->index(r, 3, root).data().toString()};
    }
    return {};
}

// Qt's own file dialog over the folder, listing it in detail.
std::unique_ptr<QFileDialog> openDialog(const QString& folder)
{
    auto dialog = std::make_unique<QFileDialog>(nullptr, QString(), folder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    return dialog;
}

} // namespace

TEST(QtTranslation, TheFileDialogNamesFoldersAndWritesDatesInTheUILanguage)
{
    CTestTempDir home;
    const QString folder = QString::fromStdString(home.Path());
    ASSERT_TRUE(QDir(folder).mkdir("sub"));
    QFile file(folder + "/a.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QDateTime written = QFileInfo(folder + "/a.txt").lastModified();
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);

    ASSERT_TRUE(g_fInstallQtTranslation(2052));
    {
        auto dialog = openDialog(folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownFor(*dialog, "a.txt").date.isEmpty(); }));
        EXPECT_EQ(shownFor(*dialog, "sub").kind.toStdString(), "文件夹");
        const structShown a = shownFor(*dialog, "a.txt");
        EXPECT_EQ(a.date, chinese.toString(written, QLocale::ShortFormat));
        EXPECT_EQ(a.size, chinese.formattedDataSize(1));
        EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    }
    // Back in English, Qt's own words again.
    ASSERT_TRUE(g_fInstallQtTranslation(1033));
    {
        auto dialog = openDialog(folder);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownFor(*dialog, "sub").kind.isEmpty(); }));
        EXPECT_EQ(shownFor(*dialog, "sub").kind.toStdString(), "Folder");
    }
}
