#pragma once
// CImportSpeedDlg: asks once, after a drawing has been reviewed, for the
// acceleration time and the speeds every imported segment runs at. OK checks
// them as the step page checks its fields; a refusal names the field, puts
// the focus on it and keeps the dialog open.

#include "wizards/pos/ImportSpeeds.h"

#include <QDialog>

class QLineEdit;

class CImportSpeedDlg : public QDialog {
    Q_OBJECT
public:
    // `proposed`: the texts the fields start with.
    explicit CImportSpeedDlg(const pos::structSegmentSpeeds& proposed, QWidget* parent = nullptr);

    const pos::structSegmentSpeeds& Speeds() const { return m_speeds; }
    QLineEdit* Field(pos::EnumSpeedField field) const;
    void accept() override;

private:
    QLineEdit *m_pAccTime = nullptr, *m_pStartSpeed = nullptr, *m_pMaxSpeed = nullptr;
    pos::structSegmentSpeeds m_speeds;
};
