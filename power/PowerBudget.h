#pragma once
// CPowerBudget: the logic of the power budget tool. The user picks a PLC
// series and a main module and places up to 32 extension modules at the
// addresses 0 to 31; each module's currents come from the power table (an
// IAmpcapLexer over the tool's own table). For each of four supply
// quantities (the 5 V rail, the 24 V rail, the 24 V auxiliary output to
// COM and the total power) the budget says whether the main module, or a
// self-powered extension module placed in between, carries the load.
//
// A capacity of 0 is not tested. A self-powered module (negative 5 V value)
// becomes the supply of the modules after it: the sums start again from 0,
// its currents are the new capacities and power is no longer tested. A
// quantity marked over capacity stays marked for the rest of the pass.

#include <array>
#include <string>
#include <vector>

class IAmpcapLexer;

class CPowerBudget {
public:
    static constexpr int k_nAddresses = 32;
    enum EnumQuantity { QUANTITY_5V = 0, QUANTITY_24V = 1, QUANTITY_COM = 2, QUANTITY_POWER = 3 };

    // One address of the extension grid. An unknown code is kept as typed
    // but shows and counts no values.
    struct structRow {
        std::string strCode;
        bool bKnown = false;
        int n5V = 0, n24V = 0, nCOM = 0;
        bool IsActive() const { return bKnown && n5V < 0; } // self-powered
    };

    // The reader is borrowed (null: no power table; every list stays empty).
    explicit CPowerBudget(IAmpcapLexer* reader);

    std::vector<std::string> SeriesList() const;
    // Another series empties the grid and the main-module choice and hides
    // the results; the same series again changes nothing. False when
    // nothing changed.
    bool ChooseSeries(const std::string& series);
    const std::string& Series() const { return m_strSeries; }
    const std::vector<std::string>& MainModules() const { return m_vecMainModules; }
    const std::vector<std::string>& ExtendModules() const { return m_vecExtendModules; }

    void ChooseMainModule(const std::string& module);
    const std::string& MainModule() const { return m_strMainModule; }

    // Places (or, with an empty code, removes) the module at an address and
    // recomputes. False for an address outside 0..31.
    bool SetModule(int address, const std::string& code);
    const structRow& Row(int address) const { return m_arrRows[static_cast<size_t>(address)]; }

    // The results exist once a series and a main module are chosen.
    bool ResultsShown() const { return m_bShown; }
    bool IsOver(EnumQuantity quantity) const { return m_arrOver[quantity]; }

private:
    void Recompute();

    IAmpcapLexer* m_pReader;
    std::string m_strSeries;
    std::string m_strMainModule;
    std::vector<std::string> m_vecMainModules;
    std::vector<std::string> m_vecExtendModules;
    std::array<structRow, k_nAddresses> m_arrRows{};
    std::array<bool, 4> m_arrOver{};
    bool m_bShown = false;
};
