#pragma once
// CMsListCtrl: a list that tells its owner when the mouse wheel turns,
// before it scrolls (the owner hides an in-place editor on it).

#include <QTableWidget>

class CMsListCtrl : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

signals:
    void wheelTurning();

protected:
    void wheelEvent(QWheelEvent* event) override;
};
