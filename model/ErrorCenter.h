#pragma once
// The message centre behind the output pane. Any thread adds messages; each
// one is handed to the output window with WM_USER+300 (the sender waiting
// until the UI thread has shown it), and stays here so the pane can fetch it
// again by its line index and page (to go to its source or open its help).

#include "platform/MessagePort.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Display pages of the output pane.
enum EnumErrorDisplayPage {
    ERROR_PAGE_COMM = 1,
    ERROR_PAGE_COMPILE = 2,
    ERROR_PAGE_CONVERT = 3,
    ERROR_PAGE_FIND = 4,
};

// Position kinds: where the message points to.
enum EnumErrorPosition {
    ERROR_POS_LD = 0,
    ERROR_POS_LD_IN_SFC = 1,
    ERROR_POS_SFC = 2,
    ERROR_POS_IL = 3,
    ERROR_POS_SYSBLOCK = 4,
    ERROR_POS_NONE = 5,
};

constexpr uint32_t WM_OUTPUT_MESSAGE = 0x0400 + 300; // WM_USER+300

struct structErrorMessage {
    std::string strCode;     // "E0024", "W2001" or ""
    std::string strFile;     // path of the program concerned
    std::string strArgument; // fills the "%s" of the code's text
    std::string strExtra;
    std::string strMessage;  // the display text
    int nKind = 1;           // 1 error, 2 warning
    int nDisplayPage = ERROR_PAGE_COMM;
    int nThird = 1;
    int nPosKind = ERROR_POS_NONE;
    int nReserved1 = 0;
    int nReserved2 = 0;
    int nSFCRow = 0;
    int nSFCCol = 0;
    int nLDRow = 0;
    int nLDCol = 0;
    int nILLine = 0;
    int nLineIndex = -1;     // line of the message within its page, set by the centre
};

// The table of message texts by code (the error-text definition).
class IErrorTextSource {
public:
    virtual ~IErrorTextSource() = default;
    // The format text ("%s" and "%d" place holders) and kind of a code's variant.
    virtual bool FindErrorText(const std::string& code, int variant, std::string& format, int& kind) const = 0;
};

class CErrorCenter {
public:
    // The output window; from now on every added message and every clear is sent there.
    static void SetOutputWnd(platform::TargetId window);
    // The message-text table; without one, a coded message shows its code and argument.
    static void SetErrorTextSource(const IErrorTextSource* source);

    // Takes the record over and shows its message text as it is.
    static void AddMessage(structErrorMessage* record);
    // Takes the record over and shows its code's text with "%s" filled by the argument.
    static void AddMessage(structErrorMessage* record, const std::string& argument);
    // The same, with "%d" filled by the number.
    static void AddMessage(structErrorMessage* record, const std::string& argument, int number);
    // Takes the record over and shows the text of its code's variant (the record's
    // nReserved2) with each "%s" filled by the next argument, in order.
    static void AddMessage(structErrorMessage* record, const std::vector<std::string>& arguments);

    // Empties a page; the output window is told with wParam page+2 (3 communication,
    // 4 compile, 5 conversion, 6 find). An empty page is cleared without a notice.
    static void ClearMessage(int page);
    static void ClearAllMessage();
    // A copy of the message at index of page (the compile and conversion pages
    // share one list); false when there is none.
    static bool GetMessage(int index, int page, structErrorMessage& out);
    // Fills strMessage with the format text of the record's code, and nKind; false
    // when the table lacks the code.
    static bool GetMessage(structErrorMessage& record);
    static size_t GetMessageCount(int page);
    // Frees every record (at exit).
    static void Destroy();

    // The display text of a code's format filled with an argument and a number.
    static std::string FormatMessageText(const std::string& format, const std::string& argument, int number,
                                         bool hasNumber);
    // The same with one argument per "%s", in order ("" once they run out).
    static std::string FormatMessageText(const std::string& format, const std::vector<std::string>& arguments);

private:
    static void add(std::unique_ptr<structErrorMessage> record);
};
