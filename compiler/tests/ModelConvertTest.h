#pragma once
// The fixture of the conversion tests over a real model library: a converter
// whose current file is one main program unit, the line verifier of the
// shipped model behind the IL reader, IL written with ';' between
// instructions, and the normal form of an IL text (read into the model and
// written back).

#include "ConvertTestSupport.h"
#include "ModelEnv.h"

#include "model/SFCData.h"

inline std::string g_fSemicolonLines(const std::string& joined)
{
    std::string text = joined;
    for (char& c : text)
        if (c == ';') c = '\n';
    return text;
}

class ModelConvertTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(env.Load(ShippedModel()));
        Unit(k_nFileIL);
    }
    // The unit being converted: a main program of the file type.
    void Unit(int fileType)
    {
        structFileProp unit;
        unit.FileType = fileType;
        unit.ProgType = k_nProgMain;
        unit.FileName = fileType == k_nFileLD ? "/project/MAIN.ld" : "/project/MAIN.il";
        unit.Caption = "MAIN";
        converter.SetFileProp(unit);
    }
    std::vector<std::string> NormalIL(const std::string& text)
    {
        CSFCData m;
        CILData il;
        EXPECT_TRUE(converter.BuildModelFromIL(g_fSemicolonLines(text), *m.GetSFCMap()))
            << ::testing::PrintToString(Located());
        EXPECT_TRUE(converter.EmitIL(&m, &il, CONVERT_SRC_IL));
        return g_fConvertedLines(il);
    }

    CModelEnv env;
    CGrafcomp converter{0, &env.dc};
};
