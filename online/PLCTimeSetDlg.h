#pragma once
// CPLCTimeSet (dialog 218, "PLC时间"): six spin fields over CPLCTimeSetLogic,
// with "设置时间", "当前时间" and "关闭窗口".

#include "PLCTimeSetLogic.h"

#include <QDialog>

class QSpinBox;

class CPLCTimeSet : public QDialog {
    Q_OBJECT
public:
    CPLCTimeSet(CPLCTimeSetLogic& logic, IOnlineFrame& frame, QWidget* parent = nullptr);

    QSpinBox* Field(CPLCTimeSetLogic::EnumField field) const;
    void OnSetTime();     // 1054
    void OnCurrentTime(); // 1055

private:
    void showValues();
    void updateDayRange();

    CPLCTimeSetLogic& m_logic;
    IOnlineFrame& m_frame;
    QSpinBox *m_pYear, *m_pMonth, *m_pDay, *m_pHour, *m_pMinute, *m_pSecond;
};
