/*
 * Registers two page factories under their numeric ids. The lambdas capture nothing and take the
 * hardware file and lexer from the centre passed in at each call, so registration itself needs no
 * open project.
 */
#include "sysblock/modules/ModulePages.h"

#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/modules/InnerADPTDAPage.h"
#include "sysblock/modules/TeshuMoKuaiPage.h"

void g_fRegisterModulePages()
{
    // The cast to a signed word matters for large values: 65535 becomes -1.
    g_fRegisterSysBlockPage(63356, [](CDCenter& centre) -> std::unique_ptr<CSysBlockPage> {
        // The maximum number of modules is a signed word.
        return std::make_unique<CTeshuMoKuaiPage>(centre.GetHardwareFile(),
                                                  static_cast<int16_t>(centre.GetModCharacter().MaxModalCount),
                                                  centre.GetHardwareLexer());
    });
    g_fRegisterSysBlockPage(63462, [](CDCenter& centre) -> std::unique_ptr<CSysBlockPage> {
        return std::make_unique<CInnerADPTDAPage>(centre.GetHardwareFile(), centre.GetHardwareLexer());
    });
}
