#pragma once
// The checks of the envelope wizard's pages: what each page accepts and what
// it stores into the configuration. The dialogs (PTOGuideDlg.h) only move
// values between their fields and these functions.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pto/PTOGuideData.h"

#include <optional>
#include <string>
#include <vector>

namespace pto {

// Output ports the model offers: Y0 and Y1, Y0 to Y7 on "RV306".
std::vector<std::string> PortList(const std::string& plcModel);

// Page 0: the values of its fields.
struct structPortValues {
    std::string strPort;
    int nMaxSpeed = 0;
    int nMinSpeed = 0;
    int nAccTime = 0;
    int nDecTime = 0;
};
structPortValues PortValues(const structPTOGuideData& config);
// Range checks of the fields, then the next-check; stores on success.
std::optional<structPTORefusal> CheckPortPage(const structPortValues& values, const std::vector<std::string>& ports,
                                              structPTOGuideData& config);

// Page 1: "D" and one or more digits, blanks around ignored; the number or -1.
int ParseAddress(const std::string& text);
// The texts of the page for the configuration.
std::string AddressNeedText(const structPTOGuideData& config);
std::string AddressStartText(int start);
std::string AddressEndText(const structPTOGuideData& config, int start);
std::optional<structPTORefusal> CheckAddressPage(const std::string& text, const structGuideContext& context,
                                                 structPTOGuideData& config);

// Page 2: the two subprogram names.
constexpr int k_nMaxNameLength = 20;
std::optional<structPTORefusal> CheckNamePage(const std::string& paramName, const std::string& execName,
                                              const structGuideContext& context, structPTOGuideData& config);

// Page 3: the lines of the summary.
std::vector<std::string> SummaryLines(const structPTOGuideData& config);

} // namespace pto
