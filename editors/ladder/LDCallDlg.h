#pragma once
// CLDCallDlg: the modal subroutine call dialog over CLDCallParams. The user
// picks a subroutine; its parameters fill the grid, and only the passed-value
// column can be edited. OK builds the call line, checks it with the
// project's verifier and has the document insert a new CALL box at the caret
// or replace the call being changed; a refusal keeps the dialog open.

#include "LDCallParams.h"

#include <QDialog>

class CLadderDoc;
class QComboBox;
class QTableWidget;

class CLDCallDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int k_nValueColumn = 4;

    CLDCallDlg(CLadderDoc* doc, const FilePropList* files, const std::string& existing, QWidget* parent = nullptr);

    QComboBox* SubroutineList() const { return m_pList; }
    QTableWidget* Grid() const { return m_pGrid; }
    const CLDCallParams& Params() const { return m_params; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSubroutineChange();
    void FillValues();

    CLDCallParams m_params;
    CLadderDoc* m_pDoc;
    QComboBox* m_pList;
    QTableWidget* m_pGrid;
    QString m_strLoaded;
};
