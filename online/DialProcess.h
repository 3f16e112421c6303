#pragma once
// CDialProcess: the modem dial-up's progress window (dialog 403) as plain
// state: title, two message lines and two buttons. Button 1 redials when it
// reads "重拨"; button 2 closes the window. Button 2 is named "取消" while
// button 1 is enabled and "关闭" while it is not. The Qt window
// (CDialProcessSet) shows this state and passes its clicks back here.

#include <functional>
#include <string>

class CDialProcess {
public:
    struct structView {
        std::string strTitle = "Modem拨号";
        std::string strLine1 = "MESSAGE1";
        std::string strLine2 = "MESSAGE2";
        std::string strOKText = "确定";
        std::string strCancelText = "取消";
        bool bButtonsShown = true;
        bool bOKEnabled = true;
        bool operator==(const structView&) const = default;
    };

    void SetTitle(const std::string& text);
    void SetLine1(const std::string& text);
    void SetLine2(const std::string& text);
    void SetOKText(const std::string& text);
    // Shows or hides both buttons and enables or disables button 1.
    void SetButtons(bool show, bool enable);
    const structView& View() const { return m_view; }

    // Clicks. Button 1 redials only while shown and reading "重拨"; button 2
    // closes only while shown. True when the click did something.
    bool OnOK();
    bool OnCancel();

    // Bound by the frame: the redial, the close (hide and enable the frame).
    std::function<void()> fnRedial;
    std::function<void()> fnClose;
    // The window redraws on every change.
    std::function<void()> fnChanged;

private:
    void changed();
    structView m_view;
};
