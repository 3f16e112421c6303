#include "ErrorCenter.h"

#include "ErrorHold.h"

namespace {

struct CenterState {
    std::mutex mutex;
    platform::TargetId outputWnd = 0;
    const IErrorTextSource* textSource = nullptr;
    // By list: the compile and conversion pages share the compile list.
    std::map<int, std::vector<std::unique_ptr<structErrorMessage>>> lists;
};

CenterState& state()
{
    static CenterState s;
    return s;
}

int listOf(int page) { return page == ERROR_PAGE_CONVERT ? ERROR_PAGE_COMPILE : page; }

void notify(platform::TargetId window, platform::WPARAM wParam, const structErrorMessage* record)
{
    if (window)
        platform::CMessagePort::Instance().Send(window, WM_OUTPUT_MESSAGE, wParam,
                                                reinterpret_cast<platform::LPARAM>(record));
}

} // namespace

void CErrorCenter::SetOutputWnd(platform::TargetId window)
{
    std::lock_guard lock(state().mutex);
    state().outputWnd = window;
}

void CErrorCenter::SetErrorTextSource(const IErrorTextSource* source)
{
    std::lock_guard lock(state().mutex);
    state().textSource = source;
}

std::string CErrorCenter::FormatMessageText(const std::string& format, const std::string& argument, int number,
                                            bool hasNumber)
{
    // Only "%s", "%d" and "%%" are place holders; anything else is kept as it is,
    // so a text from a definition file can never read beyond its arguments.
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out.push_back(format[i]);
            continue;
        }
        char kind = format[i + 1];
        if (kind == 's') {
            out += argument;
            ++i;
        } else if (kind == 'd') {
            out += hasNumber ? std::to_string(number) : std::string();
            ++i;
        } else if (kind == '%') {
            out.push_back('%');
            ++i;
        } else {
            out.push_back('%');
        }
    }
    return out;
}

std::string CErrorCenter::FormatMessageText(const std::string& format, const std::vector<std::string>& arguments)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out.push_back(format[i]);
            continue;
        }
        const char kind = format[i + 1];
        if (kind == 's') {
            if (next < arguments.size()) out += arguments[next];
            ++next;
            ++i;
        } else if (kind == '%') {
            out.push_back('%');
            ++i;
        } else {
            out.push_back('%');
        }
    }
    return out;
}

void CErrorCenter::add(std::unique_ptr<structErrorMessage> record)
{
    if (CErrorHold::TakeMessage()) return;
    platform::TargetId window;
    structErrorMessage* shown = record.get();
    {
        std::lock_guard lock(state().mutex);
        auto& list = state().lists[listOf(record->nDisplayPage)];
        record->nLineIndex = static_cast<int>(list.size());
        list.push_back(std::move(record));
        window = state().outputWnd;
    }
    // Sent outside the lock: the pane may fetch messages while it handles it.
    notify(window, 0, shown);
}

void CErrorCenter::AddMessage(structErrorMessage* record)
{
    if (!record) return;
    add(std::unique_ptr<structErrorMessage>(record));
}

namespace {
std::string codedText(const structErrorMessage& record, const std::string& argument, int number, bool hasNumber)
{
    std::string format;
    int kind = record.nKind;
    const IErrorTextSource* source;
    {
        std::lock_guard lock(state().mutex);
        source = state().textSource;
    }
    // The text is the table's entry filled with the arguments; the code stays in
    // its own field (the output pane puts it in front).
    if (source && source->FindErrorText(record.strCode, 0, format, kind))
        return CErrorCenter::FormatMessageText(format, argument, number, hasNumber);
    // A code the table lacks still shows what is known of it.
    std::string text = argument;
    if (hasNumber) text += (text.empty() ? "" : " ") + ("(" + std::to_string(number) + ")");
    return text.empty() ? record.strCode : text;
}
} // namespace

void CErrorCenter::AddMessage(structErrorMessage* record, const std::string& argument)
{
    if (!record) return;
    record->strMessage = codedText(*record, argument, 0, false);
    add(std::unique_ptr<structErrorMessage>(record));
}

void CErrorCenter::AddMessage(structErrorMessage* record, const std::string& argument, int number)
{
    if (!record) return;
    record->strMessage = codedText(*record, argument, number, true);
    add(std::unique_ptr<structErrorMessage>(record));
}

void CErrorCenter::AddMessage(structErrorMessage* record, const std::vector<std::string>& arguments)
{
    if (!record) return;
    const IErrorTextSource* source;
    {
        std::lock_guard lock(state().mutex);
        source = state().textSource;
    }
    std::string format;
    int kind = record->nKind;
    if (source && source->FindErrorText(record->strCode, record->nReserved2, format, kind)) {
        record->strMessage = FormatMessageText(format, arguments);
    } else {
        // A code or variant the table lacks still shows what is known of it.
        record->strMessage =
            !arguments.empty() && !arguments.front().empty() ? arguments.front() : record->strCode;
    }
    add(std::unique_ptr<structErrorMessage>(record));
}

void CErrorCenter::ClearMessage(int page)
{
    platform::TargetId window;
    {
        std::lock_guard lock(state().mutex);
        auto it = state().lists.find(listOf(page));
        if (it == state().lists.end() || it->second.empty())
            return;
        it->second.clear();
        window = state().outputWnd;
    }
    notify(window, static_cast<platform::WPARAM>(page + 2), nullptr);
}

void CErrorCenter::ClearAllMessage()
{
    for (int page : {ERROR_PAGE_COMM, ERROR_PAGE_COMPILE, ERROR_PAGE_FIND})
        ClearMessage(page);
    std::lock_guard lock(state().mutex);
    state().lists.clear();
}

bool CErrorCenter::GetMessage(int index, int page, structErrorMessage& out)
{
    std::lock_guard lock(state().mutex);
    auto it = state().lists.find(listOf(page));
    if (it == state().lists.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return false;
    out = *it->second[static_cast<size_t>(index)];
    return true;
}

bool CErrorCenter::GetMessage(structErrorMessage& record)
{
    const IErrorTextSource* source;
    {
        std::lock_guard lock(state().mutex);
        source = state().textSource;
    }
    std::string format;
    int kind = record.nKind;
    if (!source || !source->FindErrorText(record.strCode, 0, format, kind))
        return false;
    record.strMessage = format;
    record.nKind = kind;
    return true;
}

size_t CErrorCenter::GetMessageCount(int page)
{
    std::lock_guard lock(state().mutex);
    auto it = state().lists.find(listOf(page));
    return it == state().lists.end() ? 0 : it->second.size();
}

void CErrorCenter::Destroy()
{
    std::lock_guard lock(state().mutex);
    state().lists.clear();
    state().outputWnd = 0;
    state().textSource = nullptr;
}
