#include "sysblock/SysBlockPageView.h"

#include "sysblock/SysBlockPage.h"
#include "sysblock/SysBlockPageRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    const structSysBlockPageDescriptor* descriptor = g_fFindSysBlockPage(page.CaptionId());
    return descriptor && descriptor->fnMakeView ? descriptor->fnMakeView(page, parent) : nullptr;
}
