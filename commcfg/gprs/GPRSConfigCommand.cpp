/*
 * Lends the frame's library link to the GPRS dialog for one run over Modbus on the serial port,
 * then restores the frame's own settings.
 */
#include "commcfg/gprs/GPRSConfigCommand.h"

#include "comm/CommTypes.h"
#include "commcfg/gprs/GPRSConfigData.h"
#include "commcfg/gprs/GPRSSettings.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"

void CGPRSConfigCommand::Run(IOnlineFrame& frame, ILinkControl& link,
                             const std::function<void(CGPRSConfigData&)>& runDialog)
{
    structPCLinkState& state = frame.LinkState();
    // Saved first, because the next lines overwrite the values that are restored at the end.
    state.m_nSavedProtocal = state.m_nProtocal;
    state.m_nSavedInterface = state.m_nInterface;
    state.m_nProtocal = PROTOCAL_MODBUS;
    state.m_nInterface = INTERFACE_SERIAL;
    link.SetProtocal(state.m_nProtocal);
    link.SetInterface(state.m_nInterface);
    {
        // The record lives only in this block, so runDialog must not keep a reference to it.
        CGPRSConfigData data(structGPRSSettings::Load().strDefaultPassword);
        link.SetCommunicatModbusCfg(data.m_SerialInfo, frame.CommTarget());
        if (runDialog) runDialog(data);
        link.CloseModbusSerialPort();
    }
    state.m_nProtocal = state.m_nSavedProtocal;
    state.m_nInterface = state.m_nSavedInterface;
    link.SetProtocal(state.m_nProtocal);
    link.SetInterface(state.m_nInterface);
    link.SetCommunicatModbusCfg(state.m_MSerialInfo, frame.CommTarget());
}
