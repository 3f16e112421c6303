#include "model/SimpleDatas.h"
#include "platform/Registry.h"
#include "../../platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <functional>

using platform::CRegistry;

TEST(SimpleDatas, TypedGetAndSet)
{
    CSimpleDatas store;
    long zoom = 7;
    EXPECT_FALSE(store.Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 7); // missing: output untouched
    store.Set("nZoomScale", 150L);
    ASSERT_TRUE(store.Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 150);

    // Another type than the stored one counts as missing.
    int asInt = -1;
    EXPECT_FALSE(store.Get("nZoomScale", asInt));
    EXPECT_EQ(asInt, -1);
    store.Set("nZoomScale", 100); // an int now replaces the long
    EXPECT_FALSE(store.Get("nZoomScale", zoom));

    store.Set("RecentProjPath", "/home/u/工程");
    std::string path;
    ASSERT_TRUE(store.Get("RecentProjPath", path));
    EXPECT_EQ(path, "/home/u/工程");
    bool flag = false;
    store.Set("bShowRetJumpDlg", true);
    ASSERT_TRUE(store.Get("bShowRetJumpDlg", flag));
    EXPECT_TRUE(flag);
}

TEST(SimpleDatas, AFlagReadsAsANumberWhateverItsIntegerType)
{
    CSimpleDatas store;
    store.Set("a", 1);
    store.Set("b", 2L);
    store.Set("c", 3UL);
    store.Set("d", true);
    store.Set("e", std::string("7"));
    EXPECT_EQ(store.GetNumber("a"), 1);
    EXPECT_EQ(store.GetNumber("b"), 2);
    EXPECT_EQ(store.GetNumber("c"), 3);
    EXPECT_EQ(store.GetNumber("d"), 1);
    EXPECT_EQ(store.GetNumber("e", -1), -1); // text is no number
    EXPECT_EQ(store.GetNumber("missing", -2), -2);
}

TEST(SimpleDatas, EveryValueTypeSurvivesSaveAndRestart)
{
    CTestTempDir dir;
    const std::string file = dir.File("registry.txt");

    LOGFONT font;
    font.lfHeight = -12;
    font.lfWeight = 400;
    font.lfCharSet = 134;
    font.lfPitchAndFamily = 0x20;
    font.SetFaceName("宋体");
    structSerialInfo serial;
    serial.nPort = 3;
    serial.nParity = 2;
    structMSerialInfo modbus;
    modbus.nStation = 17;
    modbus.nIPAddress = 0xC0A80001u;
    {
        CRegistry reg(file);
        CSimpleDatas store;
        store.Set("bLineNumber", 1);
        store.Set("nZoomScale", 150L);
        store.Set("clrLDCommText", 0x008000ul);
        store.Set("bShowRetJumpDlg", false);
        store.Set("SFCInitStepNum", "20");
        store.Set("LDFontText", font);
        store.Set("CommunicaterConfig", serial);
        store.Set("CommunicaterConfigModbus", modbus);
        store.SaveToRegistry(reg, CResourceCenter::k_strRegistryKey);
    }
    CRegistry reg(file);
    CSimpleDatas store;
    store.LoadFromRegistry(reg, CResourceCenter::k_strRegistryKey);
    int lineNumber = 0;
    long zoom = 0;
    unsigned long colour = 0;
    bool jump = true;
    std::string steps;
    LOGFONT fontBack;
    structSerialInfo serialBack;
    structMSerialInfo modbusBack;
    ASSERT_TRUE(store.Get("bLineNumber", lineNumber));
    ASSERT_TRUE(store.Get("nZoomScale", zoom));
    ASSERT_TRUE(store.Get("clrLDCommText", colour));
    ASSERT_TRUE(store.Get("bShowRetJumpDlg", jump));
    ASSERT_TRUE(store.Get("SFCInitStepNum", steps));
    ASSERT_TRUE(store.Get("LDFontText", fontBack));
    ASSERT_TRUE(store.Get("CommunicaterConfig", serialBack));
    ASSERT_TRUE(store.Get("CommunicaterConfigModbus", modbusBack));
    EXPECT_EQ(lineNumber, 1);
    EXPECT_EQ(zoom, 150);
    EXPECT_EQ(colour, 0x008000ul);
    EXPECT_FALSE(jump);
    EXPECT_EQ(steps, "20");
    EXPECT_EQ(fontBack, font);
    EXPECT_EQ(fontBack.FaceName(), "宋体");
    EXPECT_EQ(serialBack, serial);
    EXPECT_EQ(modbusBack, modbus);
    // The ladder font lies where the language change clears it.
    EXPECT_TRUE(reg.KeyExists("Software\\Halvex\\Tarvik\\Resource\\LDFontText"));
}

TEST(SimpleDatas, DamagedOrForeignEntriesAreSkipped)
{
    CTestTempDir dir;
    CRegistry reg(dir.File("registry.txt"));
    const std::string key = CResourceCenter::k_strRegistryKey;
    reg.SetDWORD(key + "\\LDFontText", "Type", 6);
    reg.SetBinary(key + "\\LDFontText", "Value", "short");   // not 60 bytes
    reg.SetDWORD(key + "\\Future", "Type", 99);               // unknown type
    reg.SetDWORD(key + "\\nZoomScale", "Type", 2);
    reg.SetString(key + "\\nZoomScale", "Value", "150");      // wrong value kind
    reg.SetDWORD(key + "\\bLineNumber", "Type", 1);
    reg.SetDWORD(key + "\\bLineNumber", "Value", 0xFFFFFFFFu);
    CSimpleDatas store;
    store.LoadFromRegistry(reg, key);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"bLineNumber"});
    int n = 0;
    ASSERT_TRUE(store.Get("bLineNumber", n));
    EXPECT_EQ(n, -1);
}

TEST(ResourceCenter, SaveToRegWritesTheStore)
{
    CTestTempDir dir;
    const std::string file = dir.File("registry.txt");
    {
        CRegistry reg(file);
        CResourceCenter::LoadFromReg(reg);
        ASSERT_NE(CResourceCenter::m_pSimpleDatas, nullptr);
        CResourceCenter::m_pSimpleDatas->Set("DefaultPLCModel", "QX310KA");
        EXPECT_TRUE(CResourceCenter::SaveToReg(reg));
        CResourceCenter::Destroy();
        EXPECT_EQ(CResourceCenter::m_pSimpleDatas, nullptr);
    }
    CRegistry reg(file);
    CResourceCenter::LoadFromReg(reg);
    std::string model;
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("DefaultPLCModel", model));
    EXPECT_EQ(model, "QX310KA");
    CResourceCenter::Destroy();
}

// The frame stores the symbolic-addressing switch as an int; tests and older
// settings files hold other number types: every one counts.
TEST(ResourceCenter, TheSymbolSwitchCountsWhateverNumberTypeHoldsIt)
{
    CSimpleDatas store;
    CResourceCenter::m_pSimpleDatas = &store;
    EXPECT_FALSE(CResourceCenter::IsShowSymbol()); // missing
    const struct {
        std::function<void()> set;
        bool on;
    } cases[] = {
        {[&] { store.Set("bShowSymbol", 1); }, true},   {[&] { store.Set("bShowSymbol", 0); }, false},
        {[&] { store.Set("bShowSymbol", 1L); }, true},  {[&] { store.Set("bShowSymbol", true); }, true},
        {[&] { store.Set("bShowSymbol", 1UL); }, true}, {[&] { store.Set("bShowSymbol", "1"); }, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].set();
        EXPECT_EQ(CResourceCenter::IsShowSymbol(), cases[i].on) << i;
    }
    CResourceCenter::m_pSimpleDatas = nullptr;
    EXPECT_FALSE(CResourceCenter::IsShowSymbol());
}
