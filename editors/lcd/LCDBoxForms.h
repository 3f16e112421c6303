#pragma once
// The logic of the four box dialogs (text, data, information, picture
// box): each holds one box of its kind, shows its fields decoded, checks
// what the user entered and, on OK, encodes the fields back into its box.
// A refused OK names the message and the field that takes the focus, and
// changes nothing. The Qt dialogs (LCDBoxDialogs.h) are views over these.

#include "model/LCDCtrl.h"

#include <string>
#include <vector>

// A refused entry: the message (shown with the exclamation icon) and the
// field that takes the focus.
struct structLCDRefusal {
    std::string strMessage;
    int nField = 0;
};

// Texts are cut to this many bytes of the display's encoding.
inline constexpr size_t k_nLCDTextBytes = 24;
// The text cut to at most `bytes` bytes (GBK) without splitting a
// double-byte character.
std::string g_fCutLCDText(const std::string& text, size_t bytes = k_nLCDTextBytes);
// "请输入一个%d到%d之间的整数"
std::string g_fLCDRangeMessage(long long low, long long high);
// A decimal field read within low..high; false with the message the user
// sees ("请输入一个整数" or the range message).
bool g_fReadLCDInteger(const std::string& text, long long low, long long high, long long& value,
                       std::string& message);

class CLCDTextForm {
public:
    enum { FIELD_TEXT = 1001 };
    void SetCtrl(const CCtrlBase& control);
    const CtrlTxt& GetCtrl() const { return m_ctrl; }
    bool OnOK(structLCDRefusal& refusal);

    std::string m_strText;
    bool m_bBorder = false;
    bool m_bInverse = false;

private:
    CtrlTxt m_ctrl;
};

class CLCDDataForm {
public:
    enum { FIELD_ADDRESS = 1005, FIELD_DIGITS = 1015, FIELD_DECIMALS = 1016, FIELD_MIN = 1052, FIELD_MAX = 1053 };
    void SetCtrl(const CCtrlBase& control);
    const CtrlData& GetCtrl() const { return m_ctrl; }
    // The example from digits and decimals; false (example unchanged) when
    // either is out of range.
    bool UpdateExample(structLCDRefusal& refusal);
    // Word size or signedness changed: the full range of the new form.
    void SetDoubleWord(bool doubleWord);
    void SetSigned(bool isSigned);
    void SetDefaultRange();
    bool OnOK(structLCDRefusal& refusal);
    int MaxDigits() const { return m_bDoubleWord ? 10 : 5; }

    std::string m_strAddress = "7800";
    bool m_bInverse = false;
    bool m_bEditable = false;
    bool m_bPassword = false;
    int m_nLevel = 0; // 0..2
    bool m_bDoubleWord = false;
    bool m_bSigned = false;
    std::string m_strMin = "0", m_strMax = "65535";
    int m_nDigits = 4;
    int m_nDecimals = 0;
    std::string m_strActual = "12345";
    std::string m_strExample = "1234";

private:
    CtrlData m_ctrl;
};

class CLCDInfoForm {
public:
    enum { FIELD_NUMBER = 1005, FIELD_COUNT = 1056 };
    static constexpr const char* k_szUndefined = "未定义";
    void SetCtrl(const CCtrlBase& control);
    const CtrlInfo& GetCtrl() const { return m_ctrl; }
    // M (0) or D (1): the default element, its message count, rows "未定义".
    void SetKind(int kind);
    // The rows grown or shrunk to the count (2..40; D elements only).
    bool SetCount(int count, structLCDRefusal& refusal);
    // An edited message; an empty one reads "未定义".
    void SetMessage(size_t row, const std::string& text);
    bool CountEditable() const { return m_nKind == 1; }
    int ElementMax() const { return m_nKind == 1 ? 7999 : 2047; }
    bool OnOK(structLCDRefusal& refusal);

    int m_nKind = 0; // 0 M, 1 D
    std::string m_strNumber = "1952";
    bool m_bInverse = false;
    bool m_bEditable = false;
    bool m_bPassword = false;
    int m_nLevel = 0;
    std::vector<std::string> m_vecMessages{k_szUndefined, k_szUndefined};

private:
    CtrlInfo m_ctrl;
};

class CLCDPicForm {
public:
    enum { FIELD_NUMBER = 1317 };
    explicit CLCDPicForm(bool isNew) : m_bNew(isNew) {}
    void SetCtrl(const CCtrlBase& control);
    const CtrlPic& GetCtrl() const { return m_ctrl; }
    // A chosen BMP file for picture 1 or 2: false with the message when it
    // is not a 16 x 16 one-bit picture.
    bool Browse(int picture, const std::string& bmpFile, std::string& message);
    bool OnOK(structLCDRefusal& refusal);

    bool m_bControlled = false;
    std::string m_strNumber = "1952";

private:
    bool m_bNew;
    CtrlPic m_ctrl;
};
