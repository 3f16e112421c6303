#pragma once
// What the conversion tests share: the real message texts, the messages a
// converter added, and a tree written as text ("S(X0,P(X1,X2))"; "-" a
// horizontal line, "#text" a comment, "!" an inversion).

#include "compiler/Grafcomp.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCElem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct structSeenMessage {
    std::string strCode;
    std::string strArgument; // element text
    std::string strMessage;
    int nPosKind = 0;
    int nLDRow = 0;
    int nLDCol = 0;
    int nSFCRow = 0;
    int nSFCCol = 0;
    int nPage = 0;
    int nILLine = -1;
    // "E1003@1,0": code and ladder cell, the short form most tests compare.
    std::string At() const { return strCode + "@" + std::to_string(nLDRow) + "," + std::to_string(nLDCol); }
};

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ILexerCreater creater;
        m_pTexts = std::make_unique<CErrorTextSource>(creater.CreateErrorLexer());
        CErrorCenter::SetErrorTextSource(m_pTexts.get());
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        CErrorCenter::ClearAllMessage();
        CErrorCenter::SetErrorTextSource(nullptr);
    }
    // The messages of the compile and conversion pages (one list), in order.
    static std::vector<structSeenMessage> Messages()
    {
        std::vector<structSeenMessage> out;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            out.push_back({m.strCode, m.strArgument, m.strMessage, m.nPosKind, m.nLDRow, m.nLDCol, m.nSFCRow,
                           m.nSFCCol, m.nDisplayPage, m.nILLine});
        return out;
    }
    static std::vector<std::string> Located()
    {
        std::vector<std::string> out;
        for (const auto& m : Messages()) out.push_back(m.At());
        return out;
    }
    static void Parse(const std::string& grid, CLDData& ld)
    {
        std::string error;
        ASSERT_TRUE(g_fParseLDGrid(grid, ld, &error)) << error;
    }

    std::unique_ptr<CErrorTextSource> m_pTexts;
};

inline std::string g_fDescribeTree(const CTreeNode* n)
{
    if (!n) return "?";
    if (n->IsLeaf()) {
        const CLDElement* e = n->GetElement().Get();
        switch (e->GetType()) {
        case LD_HLINE: return "-";
        case LD_INVERT: return "!";
        case LD_BLOCK_COMMENT: return "#" + e->GetText();
        default: return e->GetText();
        }
    }
    return std::string(n->GetKind() == TREE_SERIES ? "S(" : "P(") + g_fDescribeTree(n->GetLeft().get()) + "," +
           g_fDescribeTree(n->GetRight().get()) + ")";
}

inline std::vector<std::string> g_fDescribeTrees(const TreeList& trees)
{
    std::vector<std::string> out;
    for (const TreePtr& t : trees) out.push_back(g_fDescribeTree(t->GetRoot().get()));
    return out;
}

// The lines a conversion wrote (pending ones committed), without line feeds.
inline std::vector<std::string> g_fConvertedLines(CILData& il)
{
    il.CombinIL();
    std::vector<std::string> lines = il.GetLines();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\n') line.pop_back();
    return lines;
}

inline std::string g_fElementName(const CSFCElemBase* e)
{
    switch (e->GetType()) {
    case SFC_INIT_STEP: return "I" + e->GetText();
    case SFC_STEP: return "S" + e->GetText();
    case SFC_LAD_BLOCK: return e->GetText();
    case SFC_JUMP: return "J" + e->GetText();
    case SFC_RESET: return "R" + e->GetText();
    case SFC_TRANS: {
        std::string out = "T[";
        for (size_t i = 0; i < e->GetHeadList().size(); ++i) out += (i ? "," : "") + g_fElementName(e->GetHeadList()[i]);
        out += ">";
        for (size_t i = 0; i < e->GetTailList().size(); ++i) out += (i ? "," : "") + g_fElementName(e->GetTailList()[i]);
        return out + "]";
    }
    default: return "?";
    }
}

// One line per model element in key order: "IS0#1@0 X0 S(X1,Y0)" (name,
// network, row, trees); a transition shows its links, "T[IS0>SS20]".
inline std::vector<std::string> g_fDescribeModel(const CSFCElemMap& map)
{
    std::vector<std::string> out;
    for (const auto& [key, e] : map.Elements()) {
        std::string line = g_fElementName(e.Get()) + "#" + std::to_string(e->GetNetworkID()) + "@" + std::to_string(e->GetRow());
        for (const std::string& t : g_fDescribeTrees(e->GetInnerLDTreeList())) line += " " + t;
        out.push_back(line);
    }
    return out;
}
