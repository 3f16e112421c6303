#pragma once
// CLadderEditCommDlg: the modal dialog that gives the elements of the
// caret's instruction a name and a comment in the project's global variable
// table (over CLadderVarComm): one row per element with its label, name
// field (16 characters), comment field (40 characters) and table list. OK
// enters every row and writes the table file; a refused row keeps the dialog
// open with the focus on that row and the table unchanged.

#include "LadderVarComm.h"

#include <QDialog>

class CGVTList;
class QComboBox;
class QLabel;
class QLineEdit;

class CLadderEditCommDlg : public QDialog {
    Q_OBJECT
public:
    struct structRowControls {
        QLabel* pElement;
        QLineEdit* pName;
        QLineEdit* pComment;
        QComboBox* pTable;
    };

    CLadderEditCommDlg(const std::vector<std::string>& operands, const std::vector<uint16_t>& constFlags,
                       QWidget* parent = nullptr);

    // False when no row can be edited (63256 shown; exec ends with Cancel at once).
    bool HasRows() const { return !m_rows.empty(); }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const structRowControls& Row(int i) const { return m_rows[static_cast<size_t>(i)]; }

    int exec() override;
    void accept() override;

private:
    CGVTList* m_pList = nullptr;
    std::vector<structRowControls> m_rows;
};
