#include "compiler/LCDCompile.h"

#include <algorithm>

void CLCDCompile::AddScreen(std::unique_ptr<CLCDGraphData> screen)
{
    if (!screen)
        return;
    const int number = screen->m_byScreenID;
    auto at = std::find_if(m_vecScreens.begin(), m_vecScreens.end(),
                           [number](const std::unique_ptr<CLCDGraphData>& s) { return s->m_byScreenID > number; });
    m_vecScreens.insert(at, std::move(screen));
}

int CLCDPicLib::AddToPicLib(const Picture& picture)
{
    if (m_vecPictures.size() >= k_nMaxPictures)
        return -1;
    m_vecPictures.push_back(picture);
    return static_cast<int>(m_vecPictures.size() - 1);
}
