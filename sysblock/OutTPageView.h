#pragma once
// COutTPageView: the output states page's widgets: three radio buttons, the
// explanatory text and 128 check boxes, one per output Y0 to Y177.

#include "sysblock/OutTPage.h"
#include "sysblock/SysBlockPageView.h"

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

class COutTPageView : public CSysBlockPageView {
    Q_OBJECT
public:
    COutTPageView(COutTPage& page, QWidget* parent = nullptr);
    void Pull() override;
    void Push() override;
    QCheckBox* Box(int output) const { return m_boxes[output]; }
    QRadioButton* Radio(int choice) const { return m_radios[choice]; }
    QLabel* Explanation() const { return m_pText; }

private:
    void ShowChoice();
    COutTPage& m_page;
    std::array<QCheckBox*, 128> m_boxes{};
    std::array<QRadioButton*, 3> m_radios{};
    QLabel* m_pText = nullptr;
};
