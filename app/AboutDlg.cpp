#include "AboutDlg.h"

#include "ToolbarIcons.h"
#include "model/StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutDlg");
    setWindowTitle(QString::fromStdString(g_fLoadString(64017)));
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(CToolbarIcons::ProgramPixmap(48));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QString::fromStdString(g_fLoadString(64015)), this), 0, 1);
    grid->addWidget(new QLabel(QString::fromStdString(g_fLoadString(64016)), this), 1, 1);
    grid->addWidget(new QLabel(QString::fromStdString(g_fLoadString(64018)), this), 2, 1);
    auto* ok = new QPushButton(QString::fromStdString(g_fLoadString(63006)), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) accept();
    else QDialog::mousePressEvent(event);
}
