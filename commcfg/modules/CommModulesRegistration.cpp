#include "commcfg/modules/CommModulesRegistration.h"

#include "commcfg/modules/CCMCPageView.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPageView.h"

void g_fRegisterCommModulesPage()
{
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageCommModules,
        .fnOffered = g_fOfferedBy(&structModCharacter::CommModalSupport),
        .nTabRank = 110,
        .nOkRank = 110,
        .fnMakePage =
            [](CDCenter& centre) {
                return std::make_unique<CCMCPage>(centre.GetModCharacter(), centre.GetSysBlockInfoPtr(),
                                                  centre.GetHardwareLexer(), structEdsFolders::OfThisUser());
            },
        .fnMakeView = g_fSysBlockPageView<CCMCPage, CCMCPageView>(),
    });
}
