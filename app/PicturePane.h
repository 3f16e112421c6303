#pragma once
// CPicturePane: a status bar pane that draws a small picture of its state in
// front of its text. The picture comes from a function of the pane (its
// properties tell the state); a null picture leaves the plain text.

#include <QLabel>
#include <QPixmap>

#include <functional>

class CPicturePane : public QLabel {
    Q_OBJECT
public:
    using PictureOf = std::function<QPixmap(const QLabel& pane)>;
    explicit CPicturePane(PictureOf pictureOf, QWidget* parent = nullptr);
    // The room a picture of that width takes in front of the text.
    static int PictureRoom(int pictureWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureOf m_pictureOf;
};
