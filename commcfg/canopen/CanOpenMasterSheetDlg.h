#pragma once
// CCanOpenMasterSheetDlg: the sheet "CANopen配置" with its pages "网络",
// "映射" and "符号" over CCanOpenMasterSheet. OK stays open on a refusal and
// shows the page at fault; Cancel drops the working copy.

#include "commcfg/canopen/CanOpenMasterSheet.h"

#include <QDialog>

class CCanMappageView;
class CCanNetWorkpageView;
class CCanSymPageView;
class QDialogButtonBox;
class QTabWidget;

class CCanOpenMasterSheetDlg : public QDialog {
    Q_OBJECT
public:
    CCanOpenMasterSheetDlg(CCommCanOpen& config, EdsCatalogue& catalogue, IHWLexer* hwLexer, CDCenter* dataCentre,
                           const structEdsFolders& edsFolders, CCanNetWorkpage::FnAdoptEds adopt = {},
                           QWidget* parent = nullptr);
    // The page views go first: they show the sheet's pages.
    ~CCanOpenMasterSheetDlg() override;

    CCanOpenMasterSheet& Logic() { return m_logic; }
    QTabWidget* Tabs() const { return m_pTabs; }
    CCanNetWorkpageView* NetworkView() const { return m_pNetwork; }
    CCanMappageView* MappingView() const { return m_pMapping; }
    CCanSymPageView* SymbolView() const { return m_pSymbols; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

    void accept() override;
    void reject() override;

private:
    CCanOpenMasterSheet m_logic;
    QTabWidget* m_pTabs;
    CCanNetWorkpageView* m_pNetwork;
    CCanMappageView* m_pMapping;
    CCanSymPageView* m_pSymbols;
    QDialogButtonBox* m_pButtons;
};
