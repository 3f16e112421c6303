#include "CommSettings.h"

#include "model/SimpleDatas.h"

namespace {

unsigned long colour(const CSimpleDatas& settings, const char* key)
{
    unsigned long value = 0;
    settings.Get(key, value);
    return value;
}

LOGFONT font(const CSimpleDatas& settings, const char* key)
{
    LOGFONT value;
    settings.Get(key, value);
    return value;
}

} // namespace

void g_fApplyCommSettings(const CSimpleDatas& settings, CGDIItems& items, structPCLinkState& link,
                          const structCommLinkSink& sink, platform::TargetId window)
{
    // The drawing resources.
    items.SetPen(0, colour(settings, "clrLDFocusRect"), 1);
    items.SetBrush(3, colour(settings, "clrLDText"));
    items.SetPen(1, colour(settings, "clrLDText"), 1);
    items.SetPen(2, colour(settings, "clrLDWatchElem"), 1);
    items.SetBrush(4, colour(settings, "clrLDWatchElem"));
    items.SetFont(5, font(settings, "LDFontText"));
    items.SetBrush(13, colour(settings, "SFCBackground"));
    items.SetBrush(14, colour(settings, "SFCSolidFocus"));
    items.SetBrush(15, colour(settings, "SFCSolid"));
    items.SetBrush(16, colour(settings, "SFCSolidShadow"));
    items.SetBrush(17, colour(settings, "SFCSolidBlank"));
    items.SetBrush(18, colour(settings, "SFCSolidWatch"));
    items.SetPen(6, colour(settings, "SFCLineFocus"), 1);
    items.SetPen(10, colour(settings, "SFCLineFocus"), 3);
    items.SetPen(7, colour(settings, "SFCLineBlank"), 1);
    items.SetPen(8, colour(settings, "SFCLine"), 1);
    items.SetPen(9, colour(settings, "SFCLine"), 3);
    items.SetBrush(19, colour(settings, "SFCLine"));
    items.SetPen(11, colour(settings, "SFCFocusText"), 1);
    items.SetPen(12, colour(settings, "SFCText"), 1);
    items.SetFont(20, font(settings, "SFC_FONT"));
    for (int i = 0; i < 4; ++i) items.SetObject(21 + i, k_nGDIBitmaps[i]);

    // The link settings.
    settings.Get("CommunicaterConfig", link.m_SerialInfo);
    settings.Get("CommunicaterConfigModbus", link.m_MSerialInfo);
    if (sink.fnSetCPPConfig) sink.fnSetCPPConfig(&link.m_SerialInfo, window);
    if (sink.fnSetModbusConfig) sink.fnSetModbusConfig(&link.m_MSerialInfo, window);
    int protocol = 0;
    settings.Get("CommunicaterProtocal", protocol);
    link.m_nProtocal = protocol == 1 ? 1 : 0;
    if (sink.fnSetProtocol) sink.fnSetProtocol(link.m_nProtocal);
    link.m_nInterface = 0;
    if (sink.fnSetInterface) sink.fnSetInterface(link.m_nInterface);
}
