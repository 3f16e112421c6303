#include "sysblock/SysBlockPageView.h"

#include "sysblock/SysBlockPage.h"

#include "sysblock/ConMDIPageView.h"
#include "sysblock/GaojishezhiPageView.h"
#include "sysblock/InFiPageView.h"
#include "sysblock/InPtPageView.h"
#include "sysblock/IntPageView.h"
#include "sysblock/OutTPageView.h"
#include "sysblock/SavePageView.h"
#include "sysblock/TerminalPageView.h"
#include "sysblock/TimeSetpageView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <vector>

namespace {

std::vector<SysBlockPageViewMaker>& ViewMakers()
{
    static std::vector<SysBlockPageViewMaker> makers;
    return makers;
}

} // namespace

void g_fRegisterSysBlockPageView(SysBlockPageViewMaker maker)
{
    ViewMakers().push_back(std::move(maker));
}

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

QPushButton* CSysBlockPageView::MakeDefaultsButton(CSysBlockPage& page)
{
    auto* button = new QPushButton(QStringLiteral("默认值"), this);
    connect(button, &QPushButton::clicked, this, [this, &page] {
        Push(); // what the page does not set stays as typed
        page.Defaults();
        Pull();
    });
    return button;
}

QLabel* CSysBlockPageView::MakeDownloadNote()
{
    auto* note = new QLabel(QStringLiteral("在配置参数生效之前，必须先下载配置参数。并非所有PLC类型均支持每种系统块选项。"
                                           "按F1查看每种PLC支持的选项。"),
                            this);
    note->setWordWrap(true);
    return note;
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
    if (auto* p = dynamic_cast<CintPage*>(&page))
        return new CintPageView(*p, parent);
    if (auto* p = dynamic_cast<CconMDIPage*>(&page))
        return new CconMDIPageView(*p, parent);
    if (auto* p = dynamic_cast<CTerminalPage*>(&page))
        return new CTerminalPageView(*p, parent);
    for (const SysBlockPageViewMaker& maker : ViewMakers())
        if (CSysBlockPageView* view = maker(page, parent))
            return view;
    return nullptr;
}
