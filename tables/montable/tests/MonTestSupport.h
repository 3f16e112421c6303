#pragma once
// The monitor table's logic over a real element list with a small model:
// D0..D7999, X and Y 0..127 (octal numbers shown), M, C, T; SD0 read only.
// The online side is a recording link over a real force table.

#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/montable/MonTableLink.h"
#include "tables/montable/MonTableView.h"

#include "model/ElemMonData.h"
#include "model/ForceTable.h"
#include "model/SoftAddr.h"
#include "model/VarTable.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipboard.h"
#include "platform/tests/ShownPrompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CMonTestLexer : public CRangeHWLexer {
public:
    CMonTestLexer()
    {
        ranges = {{"D", {0, 7999}}, {"SD", {0, 255}}, {"C", {0, 255}}, {"T", {0, 255}},
                  {"X", {0, 127}},  {"Y", {0, 127}},  {"M", {0, 2047}}};
    }
    int IsReadOnlyElem(const char* element) override { return std::string(element) == "SD0"; }
};

// What the table asked of the online side.
class CRecordingLink : public IMonTableLink {
public:
    struct structCall {
        std::string strKind;  // "write", "force", "unforce"
        CSoftAddrMap elements, rejected;
    };
    int nMonitoring = 1;
    CForceTable table;
    std::vector<structCall> calls;
    int nUnforceAll = 0, nForceTableShown = 0;

    int IsMonitoring() override { return nMonitoring; }
    bool IsOnlineModify() override { return false; }
    CForceTable* ForceTable() override { return &table; }
    void WriteElemValue(std::unique_ptr<CSoftAddrMap> e, std::unique_ptr<CSoftAddrMap> r) override { add("write", *e, *r); }
    void Force(std::unique_ptr<CSoftAddrMap> e, std::unique_ptr<CSoftAddrMap> r) override { add("force", *e, *r); }
    void Unforce(std::unique_ptr<CSoftAddrMap> e, std::unique_ptr<CSoftAddrMap> r) override { add("unforce", *e, *r); }
    void UnforceAll() override { ++nUnforceAll; }
    void ShowForceTable() override { ++nForceTableShown; }

    // Names of the elements of the last command ("X10" decimal ...).
    std::vector<std::string> LastNames() const
    {
        std::vector<std::string> names;
        if (!calls.empty())
            for (const auto& [key, record] : calls.back().elements) names.push_back(record->strName + "=" + record->strValue);
        return names;
    }

private:
    void add(const char* kind, const CSoftAddrMap& e, const CSoftAddrMap& r) { calls.push_back({kind, e, r}); }
};

class CMonTableFixture : public ::testing::Test {
protected:
    CElemMonData data;
    CGVTList globals;
    CMonTestLexer hardware;
    CRecordingLink link;
    platform::CScriptedPrompter prompter;
    CGridMemoryClipboard clipboard;
    CMonTableView view;
    int nWatchChanged = 0;
    bool bShowSymbol = false;

    void SetUp() override
    {
        view.SetData(&data);
        view.SetGlobalList(&globals);
        view.SetHardware(&hardware);
        view.SetLink(&link);
        view.SetPrompter(&prompter);
        view.SetClipboard(&clipboard);
        view.m_fnElemType = [](const std::string& cls) -> unsigned {
            return cls == "D" ? 62 : cls == "X" || cls == "Y" || cls == "M" ? 1 : 0;
        };
        view.m_fnWatchListChanged = [this] { ++nWatchChanged; };
        view.m_fnShowSymbol = [this] { return bShowSymbol; };
        view.SetUp();
    }
    // Rows typed in: element, data type and new value.
    void Type(int row, int col, const std::string& text)
    {
        while (view.Grid().Rows() <= row) view.OnAppendRow();
        view.Grid().SetCurrent(row, col);
        view.PrepareCurrentCell();
        view.OnAfterEdit(row, col, text);
    }
    void Row(int row, const std::string& element, const std::string& type = "", const std::string& value = "")
    {
        Type(row, CMonTableView::COL_ELEMENT, element);
        if (!type.empty()) Type(row, CMonTableView::COL_TYPE, type);
        if (!value.empty()) Type(row, CMonTableView::COL_NEW, value);
    }
    const std::string& Cell(int row, int col) const { return view.Grid().Text(row, col); }
    void SelectRows(int first, int last) { view.Grid().Select(first, 1, last, 1); }
    std::vector<std::string> Messages() const { return prompter.MessageTexts(); }
    // The last message shown, or the one of a place: the test fails at its own line when there is none.
    std::string LastMessage(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fLastMessage(prompter, file, line);
    }
    std::string MessageAt(size_t index, const char* file = __builtin_FILE(), int line = __builtin_LINE()) const
    {
        return g_fMessageAt(prompter, index, file, line);
    }
};
