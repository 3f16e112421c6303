#pragma once
// The handheld operation box's two input dialogs: "设置下载次数" takes the
// box's download count, "设置手持操作盒名称" its five-character name. Each
// shows the opener's prompt as its group caption and stays open until what
// was typed passes the check.

#include <QDialog>

#include <string>

class QLineEdit;

class CBoxCiShu : public QDialog {
    Q_OBJECT
public:
    explicit CBoxCiShu(const std::string& prompt, QWidget* parent = nullptr);
    unsigned Count() const { return m_nCount; }
    QLineEdit* Edit() const { return m_pEdit; }
    void accept() override;

private:
    unsigned m_nCount = 0;
    QLineEdit* m_pEdit;
};

class CBoxName : public QDialog {
    Q_OBJECT
public:
    explicit CBoxName(const std::string& prompt, QWidget* parent = nullptr);
    // The name in upper case (after OK).
    const std::string& Name() const { return m_strName; }
    QLineEdit* Edit() const { return m_pEdit; }
    void accept() override;

private:
    std::string m_strName = "00000";
    QLineEdit* m_pEdit;
};
