// The frame protocol's modem operations on its serial line (see ProCPP.h).
#include "ModemTalk.h"
#include "ProCPP.h"

// The link is checked before the port is put on the medium, so a failed check sends no modem
// command. Port and talker last for this one call, and the timings are handed over each time, so
// changed ones apply from the next call.
int CProCPP::ATDial(const std::string& number, int tries)
{
    if (CheckLink() != procpp::kSuccess) return -1;
    CModemPortOn<CSerial> port(GetMedium());
    return CModemTalk(port, m_modemTimings).Dial("ATD", number, true, tries);
}

int CProCPP::ATSend(const std::string& line, int tries)
{
    if (CheckLink() != procpp::kSuccess) return -1;
    CModemPortOn<CSerial> port(GetMedium());
    return CModemTalk(port, m_modemTimings).Send(line, tries);
}

int CProCPP::ATHangUp(int tries)
{
    if (CheckLink() != procpp::kSuccess) return -1;
    CModemPortOn<CSerial> port(GetMedium());
    return CModemTalk(port, m_modemTimings).HangUp(tries);
}
