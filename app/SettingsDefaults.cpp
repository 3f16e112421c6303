#include "SettingsDefaults.h"

#include "model/SettingsTypes.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"

namespace {

// Sets key to value unless the store holds it with T's type already.
template <class T> void ensure(CSimpleDatas& store, const std::string& key, const T& value)
{
    T existing{};
    if (!store.Get(key, existing)) store.Set(key, value);
}

template <class T, class Make> void ensureLazy(CSimpleDatas& store, const std::string& key, Make make)
{
    T existing{};
    if (!store.Get(key, existing)) store.Set(key, static_cast<T>(make()));
}

LOGFONT defaultFont()
{
    LOGFONT font; // all fields zero
    const bool english = g_fIsEnglishUI();
    font.lfHeight = english ? -10 : -12;
    font.lfWeight = 400;
    font.lfCharSet = english ? 1 : 134;
    font.lfPitchAndFamily = 0x20;
    font.SetFaceName(g_fLoadString(63108));
    return font;
}

} // namespace

const std::vector<std::string>& g_fDefaultedSettingKeys()
{
    static const std::vector<std::string> keys = {
        "bLineNumber", "nZoomScale", "nElemCommentLine", "bShowSymbol", "clrLDFocusRect", "clrLDText",
        "clrLDCommText", "clrLDWatchElem", "LDAlignCol", "LDFontText", "SFCBackground", "SFCSolidFocus",
        "SFCSolid", "SFCSolidShadow", "SFCSolidBlank", "SFCSolidWatch", "SFCLineFocus", "SFCLineBlank",
        "SFCLine", "SFCFocusText", "SFCText", "bShowRetJumpDlg", "SFC_FONT", "SFCOneGridWidth",
        "SFCOneGridHeight", "bILOvrMode", "DefaultLanguage", "DefaultPLCModel", "SFCInitStepNum",
        "DefaultExportPath", "CommunicaterConfig", "UpLoadModCfig", "RecentProjPath", "FindDlgPos_X",
        "FindDlgPos_Y"};
    return keys;
}

void g_fInitDefaultSettings(CSimpleDatas& store, const structSettingsEnvironment& env)
{
    const LOGFONT font = defaultFont();
    ensure(store, "bLineNumber", 0);
    ensure(store, "nZoomScale", 100L);
    ensure(store, "nElemCommentLine", 0L);
    ensure(store, "bShowSymbol", 0);
    ensure(store, "clrLDFocusRect", g_fRGB(0, 0, 0));
    ensure(store, "clrLDText", g_fRGB(0, 0, 0));
    ensure(store, "clrLDCommText", g_fRGB(0, 128, 0));
    ensure(store, "clrLDWatchElem", g_fRGB(0, 128, 255));
    ensure(store, "LDAlignCol", 0L);
    ensure(store, "LDFontText", font);
    ensure(store, "SFCBackground", env.clrWindow);
    ensure(store, "SFCSolidFocus", env.clrHighlight);
    ensure(store, "SFCSolid", g_fRGB(220, 240, 254));
    ensure(store, "SFCSolidShadow", g_fRGB(128, 128, 128));
    ensure(store, "SFCSolidBlank", g_fRGB(255, 255, 255));
    ensure(store, "SFCSolidWatch", g_fRGB(0, 128, 255));
    ensure(store, "SFCLineFocus", g_fRGB(25, 10, 1));
    ensure(store, "SFCLineBlank", g_fRGB(255, 255, 255));
    ensure(store, "SFCLine", g_fRGB(0, 128, 128));
    ensure(store, "SFCFocusText", env.clrHighlightText);
    ensure(store, "SFCText", env.clrMenuText);
    ensure(store, "bShowRetJumpDlg", true);
    ensure(store, "SFC_FONT", font);
    ensure(store, "SFCOneGridWidth", 72L);
    ensure(store, "SFCOneGridHeight", 22L);
    ensure(store, "bILOvrMode", 0);
    ensure(store, "DefaultLanguage", 0);
    ensureLazy<std::string>(store, "DefaultPLCModel",
                            [&] { return env.fnFirstModel ? env.fnFirstModel() : std::string(); });
    ensure(store, "SFCInitStepNum", std::string("20"));
    ensure(store, "DefaultExportPath", std::string());
    ensure(store, "CommunicaterConfig", structSerialInfo{});
    ensure(store, "UpLoadModCfig", std::string());
    ensure(store, "RecentProjPath", env.strDocumentsPath);
    ensure(store, "FindDlgPos_X", 65535L);
    ensure(store, "FindDlgPos_Y", 65535L);
}
