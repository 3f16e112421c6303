// The shared fitting rule offscreen: columns as wide as their titles and
// their content, dialogs opened at a size that shows their tables whole,
// Qt's own dialogs and a user's later resize left alone.

#include "platform/qt/WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with a table of narrow designed columns under long titles and content, sized too small.
struct structCramped {
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    QTableWidget* table = nullptr;
    QLabel* note = nullptr;
    explicit structCramped(int columns = 3)
    {
        auto* layout = new QVBoxLayout(dialog.get());
        note = new QLabel(QString::fromUtf8("配置缓冲区首地址与停止控制位(M)的说明"), dialog.get());
        layout->addWidget(note);
        table = new QTableWidget(3, columns, dialog.get());
        QStringList titles;
        for (int c = 0; c < columns; ++c) titles << QString::fromUtf8("停止控制位(M)%1").arg(c);
        table->setHorizontalHeaderLabels(titles);
        for (int c = 0; c < columns; ++c) {
            table->setColumnWidth(c, 30);
            table->setItem(1, c, new QTableWidgetItem(QString::fromUtf8("S20 (行 3 ,列 1 )")));
        }
        layout->addWidget(table);
        dialog->resize(278, 244);
    }
};

void expectColumnsFit(QTableWidget* table)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c));
        EXPECT_GE(table->columnWidth(c), table->fontMetrics().horizontalAdvance(table->item(1, c)->text()));
    }
}

} // namespace

TEST(WindowFit, ColumnsGrowToTheirTitlesAndContentAndNeverShrink)
{
    QTableWidget table(2, 3);
    table.setHorizontalHeaderLabels({"A", QString::fromUtf8("元件注释元件注释"), "C"});
    table.setItem(0, 2, new QTableWidgetItem(QString(40, QChar('x'))));
    table.setColumnWidth(0, 300);
    table.setColumnHidden(1, false);
    g_fFitColumnsToContents(&table);
    EXPECT_EQ(table.columnWidth(0), 300);
    EXPECT_GE(table.columnWidth(1), table.horizontalHeader()->sectionSizeHint(1));
    EXPECT_GE(table.columnWidth(2), table.fontMetrics().horizontalAdvance(QString(40, QChar('x'))));
    // A hidden column stays hidden.
    table.setColumnHidden(1, true);
    g_fFitColumnsToContents(&table);
    EXPECT_TRUE(table.isColumnHidden(1));
}

TEST(WindowFit, ADialogOpensAtASizeThatShowsItsTableAndFields)
{
    g_fInstallWindowFitter(QCoreApplication::instance());
    structCramped cramped;
    cramped.dialog->show();
    QApplication::processEvents();
    expectColumnsFit(cramped.table);
    // Every column side by side, and the note whole.
    EXPECT_GE(cramped.table->width(), g_fFullTableWidth(cramped.table));
    EXPECT_GE(cramped.note->width(), cramped.note->sizeHint().width());
    EXPECT_GE(cramped.dialog->width(), cramped.dialog->sizeHint().width());
    EXPECT_GE(cramped.dialog->height(), cramped.dialog->sizeHint().height());

    // Resized by the user and shown again: the user's size stays.
    const QSize mine(cramped.dialog->width() - 40, cramped.dialog->height());
    cramped.dialog->hide();
    cramped.dialog->resize(mine);
    cramped.dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(cramped.dialog->size(), mine);
}

TEST(WindowFit, AVeryWideTableStaysWithinTheScreenAndMessageBoxesSizeThemselves)
{
    g_fInstallWindowFitter(QCoreApplication::instance());
    structCramped wide(60);
    wide.dialog->show();
    QApplication::processEvents();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(wide.dialog->width(), screen.width());
    EXPECT_LE(wide.dialog->height(), screen.height());
    expectColumnsFit(wide.table);

    QMessageBox box(QMessageBox::Information, "Tarvik", "x");
    box.show();
    QApplication::processEvents();
    EXPECT_FALSE(box.property("tarvikWindowFitted").toBool());
}
