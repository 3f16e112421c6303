#pragma once
// CFilterSetDlg: the modeless dialog "过滤" of a usage window: a box and a
// range field per element class, "全部选择", OK and Cancel, over the
// CFilterSet logic and the window's filter table. The window creates it
// hidden and shows it on "元件过滤(&I)"; the fields keep what the user left
// in them between showings. OK checks every switched-on class against the
// model's limits; all passing, the table takes the choice and m_fnApplied
// runs (the window refills), else the message shows, the first refused
// class's field takes the focus and nothing changes.

#include "tables/xref/UsageFilter.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

class CFilterSetDlg : public QDialog {
    Q_OBJECT
public:
    CFilterSetDlg(CUsageFilterTable& table, QWidget* parent = nullptr);

    // Runs after a successful OK.
    std::function<void()> m_fnApplied;

    QCheckBox* ClassBox(int index) const { return m_aBoxes[static_cast<size_t>(index)]; }
    QLineEdit* RangeField(int index) const { return m_aFields[static_cast<size_t>(index)]; }
    QCheckBox* SelectAllBox() const { return m_pSelectAll; }

    void accept() override;

private:
    void loadControls();
    void onSelectAll(bool checked);

    CFilterSet m_filter;
    CUsageFilterTable& m_table;
    std::array<QCheckBox*, k_nUsageClasses> m_aBoxes{};
    std::array<QLineEdit*, k_nUsageClasses> m_aFields{};
    QCheckBox* m_pSelectAll = nullptr;
};
