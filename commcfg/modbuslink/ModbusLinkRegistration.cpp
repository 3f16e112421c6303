/*
 * Registers the page's caption, rank values, offering condition and factories in one entry.
 */
#include "commcfg/modbuslink/ModbusLinkRegistration.h"

#include "commcfg/modbuslink/MODMOVLinkPageView.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPageView.h"

void g_fRegisterModbusLinkPage()
{
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageModbusLink,
        .fnOffered = g_fOfferedBy(&structModCharacter::SupportMODLINK),
        .nTabRank = 90,
        .nOkRank = 100,
        .fnMakePage =
            [](CDCenter& centre) {
                // The page keeps both pointers without owning them, so the centre's block and
                // lexer must outlive it.
                return std::make_unique<CMODMOVLinkPage>(centre.GetSysBlockInfoPtr(), centre.GetHardwareLexer());
            },
        .fnMakeView = g_fSysBlockPageView<CMODMOVLinkPage, CMODMOVLinkPageView>(),
    });
}
