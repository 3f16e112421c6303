#pragma once
// CFRDlg: the modeless find, replace and go-to sheet the main frame owns.
// The frame makes it hidden in its constructor (caption 62757, page 0); the
// text editors fill its pages when they are built.

#include <QDialog>

#include <functional>
#include <string>

class QTabWidget;
class CFRDlg;

// A view that handles the sheet's requests (WM_USER+200, kinds 0-3).
class IFindRequestTarget {
public:
    virtual ~IFindRequestTarget() = default;
    virtual long OnFindReplaceRequest(int kind, const CFRDlg* sheet) = 0;
};

class CFRDlg : public QDialog {
    Q_OBJECT
public:
    CFRDlg(unsigned int captionId, QWidget* parent, int page);
    int Page() const;

    // The texts and options the views read back.
    std::string GetFindString() const { return m_strFind; }
    std::string GetReplaceString() const { return m_strReplace; }
    int MatchCase() const { return m_bMatchCase; }
    int MatchWholeWord() const { return m_bWholeWord; }
    int SearchDown() const { return m_bDown ? 1 : 0; }
    int NeedFindFirst() const { return m_bNeedFindFirst; }
    void SetNeedFindFirst(int flag) { m_bNeedFindFirst = flag; }
    void SetFindString(const std::string& text) { m_strFind = text; }
    // What a page hands over with a request.
    void SetRequestValues(const std::string& find, const std::string& replace, int matchCase, int wholeWord, int down)
    {
        m_strFind = find;
        m_strReplace = replace;
        m_bMatchCase = matchCase;
        m_bWholeWord = wholeWord;
        m_bDown = down;
    }
    // Sends a request to the owner; its answer.
    long SendRequest(int kind) { return m_fnOwner ? m_fnOwner(kind) : 0; }
    void SetOwner(std::function<long(int kind)> owner) { m_fnOwner = std::move(owner); }

private:
    QTabWidget* m_pPages;
    std::string m_strFind, m_strReplace;
    int m_bMatchCase = 0, m_bWholeWord = 0, m_bDown = 1, m_bNeedFindFirst = 1;
    std::function<long(int)> m_fnOwner;
};
