// The ladder document's cell geometry, left margin and network ranges.

#include "LadderDoc.h"
#include "LadderGeometry.h"

#include "model/SimpleDatas.h"

#include <algorithm>

bool CLadderDoc::CalcGridSize(int aveCharWidth, int fontHeight)
{
    long commentLines = 0;
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) settings->Get("nElemCommentLine", commentLines);
    if (commentLines < 0 || commentLines > 4) commentLines = 0;
    g_LDGridSize = g_fCalcLDGridSize(aveCharWidth, fontHeight, CResourceCenter::IsShowSymbol(),
                                     static_cast<int>(commentLines));
    return g_LDGridSize.nWidth != 0 && g_LDGridSize.nHeight != 0;
}

bool CLadderDoc::SetLeftMargin(int margin)
{
    if (margin < 20) margin = 20;
    if (margin == m_nLeftMargin) return false;
    m_nLeftMargin = margin;
    return true;
}

const std::vector<int>* CLadderDoc::GetNetworks() const
{
    return m_pData ? &m_pData->GetNetworks() : nullptr;
}

std::pair<int, int> CLadderDoc::GetNetworkRange(int rowFrom, int rowTo) const
{
    const std::vector<int>* networks = GetNetworks();
    if (!networks) return {-1, -1};
    // The start rows ascend: the range is found by two binary searches.
    const auto first = std::lower_bound(networks->begin(), networks->end(), rowFrom);
    const auto end = std::upper_bound(first, networks->end(), rowTo);
    if (first == end) return {-1, -1};
    return {static_cast<int>(first - networks->begin()), static_cast<int>(end - networks->begin()) - 1};
}
