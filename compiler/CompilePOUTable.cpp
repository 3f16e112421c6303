#include "compiler/CompilePOUTable.h"

#include "model/POUTable.h"
#include "model/VarTable.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

void CCompilePOUTable::AddPOU(int number, int kind, const std::string& name, const CLVTList* locals,
                              const structProgramLock* lock)
{
    structCompilePOU unit;
    unit.nNumber = number;
    unit.nKind = kind;
    unit.strName = name;
    if (lock)
        unit.lock = *lock;
    if (locals && kind == 1) {
        for (const CLVTItem* item : locals->GetParameters()) {
            structPOUParam param;
            param.strName = item->strName;
            param.nDataType = static_cast<unsigned>(item->nDataType);
            param.nKind = item->nIOType == LVT_OUT ? PARAM_OUT : item->nIOType == LVT_INOUT ? PARAM_INOUT : PARAM_IN;
            unit.lstParam.push_back(param);
        }
    }
    m_lstPOU.push_back(unit);
}

bool CCompilePOUTable::FindPOUByName(const std::string& name, int& kind, int& number)
{
    for (size_t i = 0; i < m_lstPOU.size(); ++i) {
        if (platform::g_fEqualsNoCase(m_lstPOU[i].strName, name)) {
            m_nCurrent = static_cast<int>(i);
            kind = m_lstPOU[i].nKind;
            number = m_lstPOU[i].nNumber;
            return true;
        }
    }
    m_nCurrent = -1;
    return false;
}

bool CCompilePOUTable::VerifyCurPOUParCnt(unsigned count) const
{
    return m_nCurrent >= 0 && m_lstPOU[static_cast<size_t>(m_nCurrent)].lstParam.size() == count;
}

void CCompilePOUTable::GetPOUParSize(int& inputs, int& outputs, int& inOuts) const
{
    inputs = outputs = inOuts = 0;
    if (m_nCurrent < 0)
        return;
    for (const structPOUParam& param : m_lstPOU[static_cast<size_t>(m_nCurrent)].lstParam) {
        if (param.nKind == PARAM_IN)
            ++inputs;
        else if (param.nKind == PARAM_OUT)
            ++outputs;
        else
            ++inOuts;
    }
}

const structPOUParam* CCompilePOUTable::Param(unsigned index) const
{
    if (m_nCurrent < 0)
        return nullptr;
    const auto& params = m_lstPOU[static_cast<size_t>(m_nCurrent)].lstParam;
    return index < params.size() ? &params[index] : nullptr;
}

bool CCompilePOUTable::VerifyCurPOUParType(unsigned index, unsigned& mask) const
{
    const structPOUParam* param = Param(index);
    if (!param)
        return false;
    const bool accepted = (param->nDataType & mask) != 0;
    mask = param->nDataType;
    return accepted;
}

bool CCompilePOUTable::VerifyCurPOUParAttr(unsigned index, int& attr) const
{
    const structPOUParam* param = Param(index);
    if (!param)
        return false;
    // A parameter the subroutine writes needs a writable operand.
    const bool accepted = param->nKind == PARAM_IN || attr != 0;
    attr = param->nKind;
    return accepted;
}

size_t CCompilePOUTable::SaveAsVKRPOU(const std::string& path, int bEncrypt, int bWithParams) const
{
    std::vector<structPOUItem> items;
    for (const structCompilePOU& unit : m_lstPOU) {
        structPOUItem item;
        item.nProgKind = unit.nKind;
        item.strName = unit.strName;
        if (unit.nKind == 2)
            item.nEvent = unit.nNumber;
        else
            item.nPOUID = unit.nNumber;
        for (const structPOUParam& param : unit.lstParam)
            item.vecParams.push_back(structPOUParamItem{param.strName, param.nKind, param.nDataType});
        item.lock = unit.lock;
        items.push_back(std::move(item));
    }
    std::string bytes;
    if (!CPOUTable::BuildVKRPOU(items, bEncrypt, bWithParams, bytes) || !platform::g_fWriteFileAtomic(path, bytes))
        return 0;
    return bytes.size();
}
