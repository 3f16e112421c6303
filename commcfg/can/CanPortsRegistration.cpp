#include "commcfg/can/CanPortsRegistration.h"

#include "commcfg/can/CCPSPageView.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPageView.h"

void g_fRegisterCanPortsPage()
{
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageCanPorts,
        // The number of CAN ports is a signed word.
        .fnOffered = [](const structModCharacter& features,
                        const std::string&) { return static_cast<int16_t>(features.NumberOfCanPort) > 0; },
        .nTabRank = 130,
        .nOkRank = 130,
        .fnMakePage =
            [](CDCenter& centre) {
                return std::make_unique<CCPSPage>(centre.GetModCharacter(), centre.GetSysBlockInfoPtr(),
                                                  structEdsFolders::OfThisUser());
            },
        .fnMakeView = g_fSysBlockPageView<CCPSPage, CCPSPageView>(),
    });
}
