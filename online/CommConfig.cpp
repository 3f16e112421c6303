/*
 * Holds the choice between two serial protocols and decides which controls a view may enable.
 * Init() has to run first, as it derives the selection and the enabled flags from the caller's
 * protocol value and the open project. Each settings dialog edits a copy of its record, which is
 * written back after a confirmed change; the protocol value is written by OnOK().
 */
#include "online/CommConfig.h"

#include "comm/CommTypes.h"
#include "model/DCenter.h"
#include "model/DisplayModel.h"
#include "model/StringTable.h"
#include "online/CommMSet.h"
#include "online/CommSet.h"
#include "online/LinkControl.h"
#include "online/OnlineFrame.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

CCommConfig::CCommConfig(structSerialInfo* serial, structMSerialInfo* modbus, int* protocol, IOnlineFrame& frame,
                         ILinkControl& link, CommSetRunner runCommSet, CommMSetRunner runCommMSet)
    : m_pSerial(serial), m_pModbus(modbus), m_pProtocol(protocol), m_frame(frame), m_link(link),
      m_runCommSet(std::move(runCommSet)), m_runCommMSet(std::move(runCommMSet))
{
}

bool CCommConfig::ModelHasProgrammingPort(IOnlineFrame& frame)
{
    CDCenter* data = frame.DataCenter();
    // False needs an open project, a data center and a zero Com0SupportCPPP; without a project the
    // port counts as present.
    return !(frame.ProjectCenter() && data && data->GetModCharacter().Com0SupportCPPP == 0);
}

void CCommConfig::Init()
{
    // A null pointer or a value other than 1 selects 0, the frame protocol.
    SelectProtocol(m_pProtocol && *m_pProtocol == 1 ? 1 : 0);
    m_bCppRadioEnabled = ModelHasProgrammingPort(m_frame);
    CProjCenter* project = m_frame.ProjectCenter();
    std::string model = project ? project->GetPLCModel() : std::string();
    // The twin name is mapped first so that both names get the same answer from the display-model
    // test.
    if (model == k_strDisplayModelTwin) model = k_strDisplayModel;
    m_bModbusRadioEnabled = !(project && g_fIsDisplayModel(model));
}

void CCommConfig::SelectProtocol(int protocol)
{
    m_nSelected = protocol == 1 ? 1 : 0;
    m_bModbusButtonEnabled = m_nSelected == 1;
    m_bCppButtonEnabled = m_nSelected == 0;
    m_strHint = g_fLoadString(m_nSelected == 1 ? 62860 : 62861);
}

bool CCommConfig::OnCommSet()
{
    m_link.SetProtocal(PROTOCAL_CPP);
    if (!m_pSerial) return false;
    structSerialInfo copy = *m_pSerial;
    int changed = 0;
    CCommSet dialog(&copy, &changed, m_link);
    dialog.Init();
    // A true runner is not enough: the dialog must also have set changed to 1, or the record stays
    // untouched.
    if (!m_runCommSet || !m_runCommSet(dialog) || changed != 1) return false;
    SelectProtocol(0);
    *m_pSerial = copy;
    m_link.OpenCPPSerialPort(copy);
    structPLCInfo info;
    m_link.GetVKRInfo(info); // refreshes the library's protocol version
    OnOK();
    return true;
}

bool CCommConfig::OnCommMSet()
{
    if (!m_pModbus) return false;
    structMSerialInfo copy = *m_pModbus;
    int changed = 0;
    CCommMSet dialog(&copy, &changed, m_link, m_frame);
    dialog.Init();
    // CCommMSet::OnOK() also ends with Ok when the port fails to open, and then leaves changed at
    // 0. On success it has opened the link itself, so no open follows here.
    if (!m_runCommMSet || !m_runCommMSet(dialog) || changed != 1) return false;
    SelectProtocol(1);
    *m_pModbus = copy;
    OnOK();
    return true;
}

void CCommConfig::OnOK()
{
    if (m_pProtocol) *m_pProtocol = m_nSelected == 1 ? 1 : 0;
}
