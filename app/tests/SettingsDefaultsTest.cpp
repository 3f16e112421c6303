#include "app/SettingsDefaults.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"

#include <gtest/gtest.h>

namespace {

structSettingsEnvironment environment(int* modelQueries = nullptr)
{
    structSettingsEnvironment env;
    env.clrWindow = g_fRGB(250, 250, 250);
    env.clrHighlight = g_fRGB(0, 120, 215);
    env.clrHighlightText = g_fRGB(255, 255, 255);
    env.clrMenuText = g_fRGB(1, 2, 3);
    env.strDocumentsPath = "/home/u/Documents";
    env.fnFirstModel = [modelQueries] {
        if (modelQueries) ++*modelQueries;
        return std::string("QX310KA");
    };
    return env;
}

TEST(SettingsDefaults, AnEmptyStoreGetsEveryDefault)
{
    CSimpleDatas store;
    g_fInitDefaultSettings(store, environment());
    for (const std::string& key : g_fDefaultedSettingKeys()) EXPECT_TRUE(store.Contains(key)) << key;
    EXPECT_EQ(store.Keys().size(), 35u);

    long l = -1;
    int i = -1;
    std::string s;
    unsigned long c = 0;
    bool b = false;
    EXPECT_TRUE(store.Get("LDAlignCol", l)); EXPECT_EQ(l, 0);
    EXPECT_TRUE(store.Get("DefaultLanguage", i)); EXPECT_EQ(i, 0);
    EXPECT_TRUE(store.Get("SFCInitStepNum", s)); EXPECT_EQ(s, "20");
    EXPECT_TRUE(store.Get("DefaultPLCModel", s)); EXPECT_EQ(s, "QX310KA");
    EXPECT_TRUE(store.Get("nZoomScale", l)); EXPECT_EQ(l, 100);
    EXPECT_TRUE(store.Get("SFCOneGridWidth", l)); EXPECT_EQ(l, 72);
    EXPECT_TRUE(store.Get("SFCOneGridHeight", l)); EXPECT_EQ(l, 22);
    EXPECT_TRUE(store.Get("FindDlgPos_X", l)); EXPECT_EQ(l, 65535);
    EXPECT_TRUE(store.Get("clrLDCommText", c)); EXPECT_EQ(c, g_fRGB(0, 128, 0));
    EXPECT_TRUE(store.Get("SFCLineFocus", c)); EXPECT_EQ(c, g_fRGB(25, 10, 1));
    EXPECT_TRUE(store.Get("SFCBackground", c)); EXPECT_EQ(c, g_fRGB(250, 250, 250));
    EXPECT_TRUE(store.Get("SFCText", c)); EXPECT_EQ(c, g_fRGB(1, 2, 3));
    EXPECT_TRUE(store.Get("bShowRetJumpDlg", b)); EXPECT_TRUE(b);
    EXPECT_TRUE(store.Get("RecentProjPath", s)); EXPECT_EQ(s, "/home/u/Documents");
    structSerialInfo serial;
    serial.nPort = 9;
    ASSERT_TRUE(store.Get("CommunicaterConfig", serial));
    EXPECT_EQ(serial, structSerialInfo{});
    EXPECT_EQ(g_fIPAddressToText(serial.nIPAddress), "127.0.0.1");
    EXPECT_EQ(serial.nTCPPort, 60702);
}

TEST(SettingsDefaults, StoredValuesSurviveAndWrongTypesAreReplaced)
{
    CSimpleDatas store;
    store.Set("nZoomScale", 150L);
    store.Set("nElemCommentLine", 2);            // an int where a long belongs
    store.Set("FindDlgPos_X", 300L);
    store.Set("DefaultPLCModel", std::string("QX310KC"));
    store.Set("SFCInitStepNum", 20);             // a number where a text belongs
    int queries = 0;
    g_fInitDefaultSettings(store, environment(&queries));
    long l = 0;
    std::string s;
    EXPECT_TRUE(store.Get("nZoomScale", l)); EXPECT_EQ(l, 150);
    EXPECT_TRUE(store.Get("nElemCommentLine", l)); EXPECT_EQ(l, 0);
    EXPECT_TRUE(store.Get("DefaultPLCModel", s)); EXPECT_EQ(s, "QX310KC");
    EXPECT_TRUE(store.Get("SFCInitStepNum", s)); EXPECT_EQ(s, "20");
    EXPECT_TRUE(store.Get("FindDlgPos_X", l)); EXPECT_EQ(l, 300);
    EXPECT_EQ(queries, 0) << "the model libraries are asked only when the key is missing";
}

TEST(SettingsDefaults, AZoomScaleStoredAsAnIntBecomesTheDefault)
{
    CSimpleDatas store;
    store.Set("nZoomScale", 175); // an int, not a long
    g_fInitDefaultSettings(store, environment());
    long l = 0;
    ASSERT_TRUE(store.Get("nZoomScale", l));
    EXPECT_EQ(l, 100);
    int i = 0;
    EXPECT_FALSE(store.Get("nZoomScale", i));
}

TEST(SettingsDefaults, EachKeyWithItsTypeAndDefault)
{
    CSimpleDatas store;
    g_fInitDefaultSettings(store, environment());
    struct Int { const char* key; int value; };
    for (const Int& c : {Int{"bLineNumber", 0}, Int{"bShowSymbol", 0}, Int{"bILOvrMode", 0}, Int{"DefaultLanguage", 0}}) {
        int v = -1;
        EXPECT_TRUE(store.Get(c.key, v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    struct Long { const char* key; long value; };
    for (const Long& c : {Long{"nZoomScale", 100}, Long{"nElemCommentLine", 0}, Long{"LDAlignCol", 0},
                          Long{"SFCOneGridWidth", 72}, Long{"SFCOneGridHeight", 22}, Long{"FindDlgPos_X", 65535},
                          Long{"FindDlgPos_Y", 65535}}) {
        long v = -1;
        EXPECT_TRUE(store.Get(c.key, v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    struct Colour { const char* key; unsigned long value; };
    for (const Colour& c : {Colour{"clrLDFocusRect", g_fRGB(0, 0, 0)}, Colour{"clrLDText", g_fRGB(0, 0, 0)},
                            Colour{"clrLDCommText", g_fRGB(0, 128, 0)}, Colour{"clrLDWatchElem", g_fRGB(0, 128, 255)},
                            Colour{"SFCBackground", g_fRGB(250, 250, 250)}, Colour{"SFCSolidFocus", g_fRGB(0, 120, 215)},
                            Colour{"SFCSolid", g_fRGB(220, 240, 254)}, Colour{"SFCSolidShadow", g_fRGB(128, 128, 128)},
                            Colour{"SFCSolidBlank", g_fRGB(255, 255, 255)}, Colour{"SFCSolidWatch", g_fRGB(0, 128, 255)},
                            Colour{"SFCLineFocus", g_fRGB(25, 10, 1)}, Colour{"SFCLineBlank", g_fRGB(255, 255, 255)},
                            Colour{"SFCLine", g_fRGB(0, 128, 128)}, Colour{"SFCFocusText", g_fRGB(255, 255, 255)},
                            Colour{"SFCText", g_fRGB(1, 2, 3)}}) {
        unsigned long v = 1;
        EXPECT_TRUE(store.Get(c.key, v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    struct Text { const char* key; const char* value; };
    for (const Text& c : {Text{"DefaultPLCModel", "QX310KA"}, Text{"SFCInitStepNum", "20"}, Text{"DefaultExportPath", ""},
                          Text{"UpLoadModCfig", ""}, Text{"RecentProjPath", "/home/u/Documents"}}) {
        std::string v = "x";
        EXPECT_TRUE(store.Get(c.key, v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    bool b = false;
    EXPECT_TRUE(store.Get("bShowRetJumpDlg", b));
    LOGFONT font;
    EXPECT_TRUE(store.Get("LDFontText", font));
    EXPECT_TRUE(store.Get("SFC_FONT", font));
    structSerialInfo serial;
    ASSERT_TRUE(store.Get("CommunicaterConfig", serial));
    EXPECT_EQ(serial.nPort, 1);
    EXPECT_EQ(serial.nBaudRate, 19200);
    EXPECT_EQ(serial.nDataBits, 8);
    EXPECT_EQ(serial.nStopBits, 1);
    EXPECT_EQ(serial.nParity, 0);
    EXPECT_EQ(serial.nIPAddress, 2130706433u);
    EXPECT_EQ(serial.nTCPPort, 60702);
}

TEST(SettingsDefaults, WithoutModelLibrariesTheModelIsEmpty)
{
    CSimpleDatas store;
    structSettingsEnvironment env;
    env.fnFirstModel = [] { return std::string(); };
    g_fInitDefaultSettings(store, env);
    std::string s = "x";
    EXPECT_TRUE(store.Get("DefaultPLCModel", s));
    EXPECT_EQ(s, "");
}

TEST(SettingsDefaults, TheFontFollowsTheUILanguageInForce)
{
    for (int lang : {2052, 1033}) {
        g_fSetUILangID(lang);
        CSimpleDatas store;
        g_fInitDefaultSettings(store, environment());
        LOGFONT ld, sfc;
        ASSERT_TRUE(store.Get("LDFontText", ld));
        ASSERT_TRUE(store.Get("SFC_FONT", sfc));
        EXPECT_EQ(ld, sfc);
        EXPECT_EQ(ld.lfHeight, lang == 1033 ? -10 : -12);
        EXPECT_EQ(ld.lfCharSet, lang == 1033 ? 1 : 134);
        EXPECT_EQ(ld.lfWeight, 400);
        EXPECT_EQ(ld.lfPitchAndFamily, 0x20);
        EXPECT_EQ(ld.lfWidth, 0);
        EXPECT_EQ(ld.FaceName(), "宋体");
    }
    g_fSetUILangID(2052);
}

} // namespace
