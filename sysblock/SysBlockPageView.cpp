#include "sysblock/SysBlockPageView.h"

#include "sysblock/GaojishezhiPageView.h"
#include "sysblock/InFiPageView.h"
#include "sysblock/InPtPageView.h"
#include "sysblock/OutTPageView.h"
#include "sysblock/SavePageView.h"
#include "sysblock/TimeSetpageView.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QLineEdit* CSysBlockPageView::DigitEdit(int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

void CSysBlockPageView::SelectAll(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

CSysBlockPageView* g_fCreateSysBlockPageView(CSysBlockPage& page, QWidget* parent)
{
    if (auto* p = dynamic_cast<CSavePage*>(&page))
        return new CSavePageView(*p, parent);
    if (auto* p = dynamic_cast<COutTPage*>(&page))
        return new COutTPageView(*p, parent);
    if (auto* p = dynamic_cast<CTimeSetpage*>(&page))
        return new CTimeSetpageView(*p, parent);
    if (auto* p = dynamic_cast<CInFiPage*>(&page))
        return new CInFiPageView(*p, parent);
    if (auto* p = dynamic_cast<CInPtPage*>(&page))
        return new CInPtPageView(*p, parent);
    if (auto* p = dynamic_cast<CgaojishezhiPage*>(&page))
        return new CgaojishezhiPageView(*p, parent);
    return nullptr;
}
