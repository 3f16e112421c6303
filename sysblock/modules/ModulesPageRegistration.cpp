/*
 * Registers one descriptor for each of the two module pages, joining the test that offers the
 * page, its ranks, and the makers of its logic and its view. The makers take their data from the
 * centre they are given, so nothing is read at registration.
 */
#include "sysblock/modules/ModulesPageRegistration.h"

#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPageView.h"
#include "sysblock/modules/InnerADModel.h"
#include "sysblock/modules/InnerADPTDAPageView.h"
#include "sysblock/modules/TeshuMoKuaiPageView.h"

void g_fRegisterSpecialModules()
{
    // Designated initialisers must keep the order in which the descriptor declares its members, or
    // the code does not compile.
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageSpecModules,
        .fnOffered = g_fOfferedBy(&structModCharacter::SpecModSupport),
        .nTabRank = 80,
        .nOkRank = 90,
        .fnMakePage =
            [](CDCenter& centre) {
                // The maximum number of modules is a signed word.
                return std::make_unique<CTeshuMoKuaiPage>(
                    centre.GetHardwareFile(), static_cast<int16_t>(centre.GetModCharacter().MaxModalCount),
                    centre.GetHardwareLexer());
            },
        .fnMakeView = g_fSysBlockPageView<CTeshuMoKuaiPage, CTeshuMoKuaiPageView>(),
    });
    // Offered for the model libraries that carry the built-in analog module.
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageBuiltInAnalog,
        .fnOffered = [](const structModCharacter&,
                        const std::string& hardwareFile) {
            // The choice rests on the hardware file alone, so the model characteristics go unnamed
            // and unused.
            return CInnerADModel::LayoutOf(hardwareFile) != CInnerADModel::LAYOUT_NONE;
        },
        .nTabRank = 160,
        .nOkRank = 160,
        .fnMakePage =
            [](CDCenter& centre) {
                // The page type made here is also the first template argument of fnMakeView below;
                // change both together.
                return std::make_unique<CInnerADPTDAPage>(centre.GetHardwareFile(), centre.GetHardwareLexer());
            },
        .fnMakeView = g_fSysBlockPageView<CInnerADPTDAPage, CInnerADPTDAPageView>(),
    });
}
