#pragma once
// CProjPropertyDlg: the project properties dialog (192), a thin view over
// CProjProperty. For a project made from a foreign program it shows the
// foreign file's row first and no editor choice.

#include <QDialog>

class CProjProperty;
class QComboBox;
class QLineEdit;
class QPushButton;

class CProjPropertyDlg : public QDialog {
    Q_OBJECT
public:
    CProjPropertyDlg(CProjProperty& logic, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* FolderEdit() const { return m_pFolder; }
    QComboBox* ModelList() const { return m_pModels; }
    QComboBox* EditorList() const { return m_pEditors; }
    QLineEdit* ForeignFileEdit() const { return m_pForeignFile; }

    void accept() override;

private:
    CProjProperty& m_logic;
    QLineEdit* m_pName;
    QLineEdit* m_pFolder;
    QPushButton* m_pFolderButton;
    QComboBox* m_pModels;
    QComboBox* m_pEditors;
    QLineEdit* m_pDescription;
    QLineEdit* m_pForeignFile = nullptr;
};
