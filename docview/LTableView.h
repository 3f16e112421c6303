#pragma once
// CLTableView: the local variable pane above a program editor: one row per
// local variable (address, name, variable type, data type, comment and the
// hidden check bits), editable only while neither monitoring nor online
// modify is on.

#include "MDIDocBase.h"

#include <QTableWidget>

class CLVTList;

class CLTableView : public QTableWidget, public ILocalVarPane {
    Q_OBJECT
public:
    enum { k_nColAddress, k_nColName, k_nColIOType, k_nColDataType, k_nColComment, k_nColCheck, k_nColumns };

    explicit CLTableView(QWidget* parent = nullptr);
    void SetLVTList(CLVTList* list);
    CLVTList* GetLVTList() const { return m_pList; }
    int ProgramKind() const { return m_nProgramKind; }

    void SetProgramKind(int kind) override;
    void SetOnlineModify(bool on) override;
    void GridToList() override;

private:
    void fill();
    CLVTList* m_pList = nullptr;
    int m_nProgramKind = 3;
    bool m_bOnlineModify = false;
};
