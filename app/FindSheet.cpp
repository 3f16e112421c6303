#include "FindSheet.h"

#include "model/StringTable.h"

#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

CFRDlg::CFRDlg(unsigned int captionId, QWidget* parent, int page) : QDialog(parent)
{
    setObjectName("FindSheet");
    setWindowTitle(QString::fromStdString(g_fLoadString(captionId)));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QTabWidget(this);
    for (unsigned id : {57636u, 57641u, 32866u}) {
        QString text = QString::fromStdString(g_fLoadString(id));
        text.remove(QRegularExpression("\\(&.\\)")).remove("...");
        m_pPages->addTab(new QWidget(m_pPages), text);
    }
    m_pPages->setCurrentIndex(page);
    layout->addWidget(m_pPages);
}

int CFRDlg::Page() const { return m_pPages->currentIndex(); }
