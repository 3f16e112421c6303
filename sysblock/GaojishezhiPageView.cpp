/*
 * Builds one check box with an explanation per switch and copies their states to and from the
 * page. Pull, Push and Box all go through k_switches, so a box is tied to its bit by its index
 * there.
 */
#include "sysblock/GaojishezhiPageView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using S = CgaojishezhiPage;
// Display order, not bit order. The captions and texts in the constructor follow the same order,
// so moving an entry means moving all three.
const S::EnumSwitch k_switches[4] = {S::SWITCH_DATA_BLOCK, S::SWITCH_KEEP_ELEMENTS, S::SWITCH_NO_BATTERY,
                                     S::SWITCH_NO_FORMAT};

} // namespace

CgaojishezhiPageView::CgaojishezhiPageView(CgaojishezhiPage& page, QWidget* parent)
    : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    const char* captions[4] = {"数据块有效", "元件值保持", "无电池模式", "禁止格式化"};
    const char* texts[4] = {
        "PLC将使用数据块初始化D元件。（当“数据块有效”和“元件值保持”同时生效，“数据块有效”优先。）",
        "置位时，由STOP到RUN元件值按镜像保存，不进行初始化。（定义在保存范围内的元件除外）",
        "置位时，系统电池失效情况下，不报电池备份数据丢失错误和强制表丢失错误。",
        "置位时，将不能对该PLC执行格式化。\n（此项请谨慎选择，如果同时设置了此功能和下载密码，并且下载密码忘记的话，PLC将无法继续使用）"};
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        auto* text = new QLabel(QString::fromUtf8(texts[i]), this);
        text->setWordWrap(true);
        // Read once at construction. A switch the model lacks stays visible but greyed out.
        const bool offered = page.Offered(k_switches[i]);
        m_boxes[i]->setEnabled(offered);
        text->setEnabled(offered);
        layout->addWidget(m_boxes[i]);
        layout->addWidget(text);
    }
    m_pDefaults = MakeDefaultsButton(page);
    layout->addWidget(m_pDefaults, 0, Qt::AlignRight);
}

QCheckBox* CgaojishezhiPageView::Box(CgaojishezhiPage::EnumSwitch which) const
{
    for (int i = 0; i < 4; ++i)
        if (k_switches[i] == which)
            return m_boxes[i];
    return nullptr;
}

void CgaojishezhiPageView::Pull()
{
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setChecked(m_page.Checked(k_switches[i]));
}

// Disabled boxes are copied too; the page's Store leaves out the switches that are not offered.
void CgaojishezhiPageView::Push()
{
    for (int i = 0; i < 4; ++i)
        m_page.SetChecked(k_switches[i], m_boxes[i]->isChecked());
}
