#include "model/CrossRef.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/RefData.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/SymbolNameParser.h"
#include "platform/TextCodec.h"

namespace {

// Operands of a text after its mnemonic, separated by runs of spaces.
std::vector<std::string> SplitOperands(const std::string& text, size_t from)
{
    std::vector<std::string> out;
    size_t i = from;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t e = text.find(' ', i);
        out.push_back(text.substr(i, e == std::string::npos ? std::string::npos : e - i));
        i = e == std::string::npos ? text.size() : e;
    }
    return out;
}

} // namespace

void g_fBuildLDCrossRef(CLDData* data, const std::string& fileName, CRefData* refs,
                        Smart_ptr::SmartPtr<CSFCElemBase> owner)
{
    if (!data || !refs) return;
    CGVTList* globals = CSFCElemBase::GetGVTList();
    bool symbols = data->GetAddressingWay() == 1;
    if (symbols) data->SetAddressingWay(0, globals);

    std::string ownerAddr;
    int sfcRow = -1, sfcCol = -1;
    if (!owner) {
        refs->DelFromCrossRefTbl(fileName);
    } else {
        ownerAddr = owner->GetSoftAddr(true, nullptr);
        sfcRow = owner->GetRow();
        sfcCol = owner->GetCol();
        if (owner->IsStep()) {
            auto* info = new CRefInfo;
            info->strElement = ownerAddr;
            info->strFile = fileName;
            info->nSFCRow = sfcRow;
            info->nSFCCol = sfcCol;
            refs->Add(info);
        }
    }
    auto add = [&](const CLDElement& e, const std::string& element, const std::string& context) {
        auto* info = new CRefInfo;
        info->strElement = element;
        info->strFile = fileName;
        info->nRow = e.GetRow();
        info->nCol = e.GetCol();
        info->nSFCRow = sfcRow;
        info->nSFCCol = sfcCol;
        info->strOwner = ownerAddr;
        info->strContext = context;
        refs->Add(info);
    };
    for (const auto& [key, e] : data->GetElemMap()) {
        switch (e->GetType()) {
        case LD_CONTACT_NO: add(*e, e->GetText(), "-| |-"); break;
        case LD_CONTACT_NC: add(*e, e->GetText(), "-|/|-"); break;
        case LD_STEP_COIL: add(*e, e->GetText(), "<STL>"); break;
        case LD_COIL: {
            // "SET Y0": the operand after the mnemonic.
            const std::vector<std::string> operands = e->GetParamList();
            if (!operands.empty()) add(*e, operands.front(), "-( )-");
            break;
        }
        case LD_BOX:
        case LD_COMPARE: {
            const std::string& text = e->GetText();
            size_t space = text.find(' ');
            if (space == std::string::npos || space == 0) break;
            std::string mnemonic = text.substr(0, space);
            for (const std::string& op : SplitOperands(text, space))
                if (g_fIsElementAddress(op)) add(*e, op, mnemonic);
            break;
        }
        default: break;
        }
    }
    if (symbols) data->SetAddressingWay(1, globals);
    owner.Release();
}

void g_fBuildSFCCrossRef(CSFCData* data, const std::string& fileName, CRefData* refs)
{
    if (!data || !refs) return;
    CGVTList* globals = CSFCElemBase::GetGVTList();
    bool symbols = CResourceCenter::IsShowSymbol();
    if (symbols) data->SetAddressingWay(0, globals);
    refs->DelFromCrossRefTbl(fileName);
    for (const auto& [key, e] : data->GetSFCMap()->Elements()) {
        if (e->HasInnerLAD()) {
            g_fBuildLDCrossRef(e->GetLDData(), fileName, refs, e);
        } else if (e->IsJumpOrReset()) {
            auto* info = new CRefInfo;
            info->strElement = e->GetSoftAddr(true, nullptr);
            info->strFile = fileName;
            info->nSFCRow = e->GetRow();
            info->nSFCCol = e->GetCol();
            refs->Add(info);
        }
    }
    if (symbols) data->SetAddressingWay(1, globals);
}

void g_fBuildILCrossRef(CILData* data, const std::string& fileName, CRefData* refs)
{
    if (!data || !refs) return;
    if (fileName.size() >= 4 && platform::g_fAsciiUpper(fileName.substr(fileName.size() - 4)) == ".LIB") return;
    CGVTList* globals = CSFCElemBase::GetGVTList();
    bool symbols = CResourceCenter::IsShowSymbol();
    if (symbols) data->SetAddressWay(0, globals, true);
    refs->DelFromCrossRefTbl(fileName);

    int lineNo = 0;
    for (const std::string& line : data->GetLines()) {
        size_t space = line.find(' ');
        if (space != std::string::npos && space > 0 && line.compare(0, 2, "//") != 0) {
            std::string mnemonic = line.substr(0, space);
            size_t i = space;
            while (i < line.size()) {
                while (i < line.size() && line[i] == ' ') ++i;
                if (i >= line.size() || line.compare(i, 2, "//") == 0) break;
                size_t e = line.find(' ', i);
                std::string op = line.substr(i, e == std::string::npos ? std::string::npos : e - i);
                if (e == std::string::npos)
                    while (!op.empty() && (op.back() == '\n' || op.back() == '\r')) op.pop_back();
                if (g_fIsElementAddress(op)) {
                    auto* info = new CRefInfo;
                    info->strElement = op;
                    info->strFile = fileName;
                    info->nRow = lineNo;
                    // Where the operand stands in the line (a repeated operand has its own place).
                    info->nCol = static_cast<int>(i);
                    info->strContext = mnemonic;
                    refs->Add(info);
                }
                i = e == std::string::npos ? line.size() : e;
            }
        }
        ++lineNo;
    }
    if (symbols) data->SetAddressWay(1, globals, true);
}
