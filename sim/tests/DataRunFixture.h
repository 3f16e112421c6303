#pragma once
// Data instructions compiled by the real compiler and executed by the
// engine: a case is IL lines (run under an always-on contact), element
// values set before the scan and the values expected after one scan.
//
// Elements are named as in IL: "D10", "SM181", "M5", "Y0", "CV3", "TV0",
// "C0", "SD20"; a suffix L reads or writes the 32-bit value of two words
// (high word first), a suffix R their floating-point value.

#include "SimHarness.h"
#include "UnitsEnv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace simtest {

struct structElementValue {
    std::string element;
    double value;
};

struct structDataCase {
    const char* name;
    std::vector<std::string> il;
    std::vector<structElementValue> before;
    std::vector<structElementValue> after;
    // The run-error code SD20 holds after the scan (0: none).
    uint16_t error = 0;
};

inline std::ostream& operator<<(std::ostream& out, const structDataCase& c) { return out << c.name; }

// One element of the engine's memory by its IL name.
class CElementRef {
public:
    CElementRef(sim::CPLCElems& elems, const std::string& name) : m_elems(elems)
    {
        size_t digits = 0;
        while (digits < name.size() && std::isalpha(static_cast<unsigned char>(name[digits])))
            ++digits;
        m_area = name.substr(0, digits);
        size_t end = digits;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
            ++end;
        m_number = static_cast<unsigned>(std::strtoul(name.substr(digits, end - digits).c_str(), nullptr, 10));
        m_form = end < name.size() ? name[end] : ' ';
    }

    double Get() const
    {
        if (m_form == 'L')
            return static_cast<int32_t>(Pair());
        if (m_form == 'R')
            return std::bit_cast<float>(Pair());
        if (m_area == "D") return static_cast<int16_t>(m_elems.Get_D(m_number));
        if (m_area == "SD") return static_cast<int16_t>(m_elems.Get_SD(m_number));
        if (m_area == "CV") return m_elems.Get_C_CV16(m_number);
        if (m_area == "TV") return m_elems.Get_TV(m_number);
        if (m_area == "M") return m_elems.Get_M(m_number);
        if (m_area == "SM") return m_elems.Get_SM(m_number);
        if (m_area == "Y") return m_elems.Get_Y(m_number);
        if (m_area == "S") return m_elems.Get_S(m_number);
        if (m_area == "C") return m_elems.Get_C(m_number);
        if (m_area == "T") return m_elems.Get_T(m_number);
        ADD_FAILURE() << "no element area " << m_area;
        return 0;
    }

    void Set(double v)
    {
        if (m_form == 'L' || m_form == 'R') {
            const uint32_t bits = m_form == 'R' ? std::bit_cast<uint32_t>(static_cast<float>(v))
                                                : static_cast<uint32_t>(static_cast<int64_t>(v));
            m_elems.Set_D(m_number, static_cast<uint16_t>(bits >> 16));
            m_elems.Set_D(m_number + 1, static_cast<uint16_t>(bits));
            return;
        }
        const auto word = static_cast<uint16_t>(static_cast<int64_t>(v));
        if (m_area == "D") m_elems.Set_D(m_number, word);
        else if (m_area == "CV") m_elems.Set_C_CV16(m_number, word);
        else if (m_area == "TV") m_elems.Set_TV(m_number, static_cast<int16_t>(word));
        else if (m_area == "M") m_elems.Set_M(m_number, static_cast<uint8_t>(word));
        else if (m_area == "SM") m_elems.Set_SM(m_number, static_cast<uint8_t>(word));
        else if (m_area == "Y") m_elems.Set_Y(m_number, static_cast<uint8_t>(word));
        else if (m_area == "C") m_elems.Set_C(m_number, static_cast<uint8_t>(word));
        else if (m_area == "S") m_elems.Set_S(m_number, static_cast<uint8_t>(word));
        else if (m_area == "T") m_elems.Set_T(m_number, static_cast<uint8_t>(word));
        else if (m_area == "Z") m_elems.Set_Z(m_number, word);
        else ADD_FAILURE() << "cannot set " << m_area;
    }

private:
    uint32_t Pair() const
    {
        return (static_cast<uint32_t>(m_elems.Get_D(m_number)) << 16) | m_elems.Get_D(m_number + 1);
    }

    sim::CPLCElems& m_elems;
    std::string m_area;
    unsigned m_number = 0;
    char m_form = ' ';
};

// Compiles with the shipped model and runs cases on a fresh engine each.
class CDataRunTest : public ::testing::TestWithParam<structDataCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override { CErrorCenter::ClearAllMessage(); }

    // The main unit: every line under an always-on contact.
    std::string Compile(const std::vector<std::string>& lines)
    {
        std::vector<std::string> main{"LD SM0"};
        main.insert(main.end(), lines.begin(), lines.end());
        CUnitsDriver d(env);
        d.Unit(k_nProgMain, 0, "MAIN", main);
        std::string code = d.Finish(true);
        const std::vector<std::string> codes = CompileCodes();
        EXPECT_TRUE(codes.empty()) << codes.front();
        return code;
    }

    // Compiles, sets the elements, runs one scan and checks the results.
    void RunCase(const structDataCase& c) { RunCode(Compile(c.il), c); }

    // The same for the instructions the compiler does not produce (those of
    // other models): the case's lines assembled in the engine's layout.
    void RunAssembled(const structDataCase& c)
    {
        std::vector<std::string> lines{"LD SM0"};
        lines.insert(lines.end(), c.il.begin(), c.il.end());
        lines.push_back("FEND");
        RunCode(Code(lines), c);
    }

    void RunCode(const std::string& code, const structDataCase& c)
    {
        ASSERT_FALSE(code.empty());
        CSimHarness plc;
        plc.BeginWithProgram(ProgramBlock(code));
        plc.Run();
        ASSERT_EQ(plc.Env().run_state, 3) << "the engine refused the program";
        for (const structElementValue& v : c.before)
            CElementRef(plc.Elems(), v.element).Set(v.value);
        plc.Pass();
        EXPECT_EQ(plc.Elems().Get_SD(20), c.error) << "run-error code";
        for (const structElementValue& v : c.after)
            EXPECT_EQ(CElementRef(plc.Elems(), v.element).Get(), v.value) << v.element;
    }

    CModelEnv env;
};

} // namespace simtest
