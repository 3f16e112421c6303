#pragma once
// CPowerDlg: the power budget tool's window, a thin view over CPowerBudget:
// the series and main-module lists, the grid of the 32 extension addresses
// (only the module column is edited, from the series' extension list;
// Delete empties it) and the four results, blue within capacity and red
// over it.

#include "power/PowerBudget.h"
#include "power/PowerTexts.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

class CPowerDlg : public QDialog {
    Q_OBJECT
public:
    CPowerDlg(CPowerBudget& budget, const structPowerTexts& texts, QWidget* parent = nullptr);

    QComboBox* SeriesBox() const { return m_pSeries; }
    QComboBox* MainBox() const { return m_pMain; }
    QTableWidget* Grid() const { return m_pGrid; }
    // The result image of a quantity (hidden until both lists are chosen).
    QLabel* ResultImage(CPowerBudget::EnumQuantity quantity) const { return m_arrImages[quantity]; }
    // Colour of a result image: within capacity or over it.
    static QColor WithinColour();
    static QColor OverColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSeriesChosen();
    // The module column wide enough for the series' module names.
    void FitModuleColumn();
    void OnMainChosen();
    void OnCellChanged(int row, int column);
    void ShowRow(int row);
    void ShowResults();

    CPowerBudget& m_budget;
    const structPowerTexts& m_texts;
    QComboBox* m_pSeries = nullptr;
    QComboBox* m_pMain = nullptr;
    QTableWidget* m_pGrid = nullptr;
    QLabel* m_arrImages[4] = {};
    bool m_bFilling = false;
};
