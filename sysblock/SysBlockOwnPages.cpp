#include "sysblock/SysBlockOwnPages.h"

#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/ConMDIPageView.h"
#include "sysblock/GaojishezhiPageView.h"
#include "sysblock/InFiPageView.h"
#include "sysblock/InPtPageView.h"
#include "sysblock/IntPageView.h"
#include "sysblock/OutTPageView.h"
#include "sysblock/SavePageView.h"
#include "sysblock/SysBlockPageView.h"
#include "sysblock/TerminalPageView.h"
#include "sysblock/TimeSetpageView.h"

void g_fRegisterSysBlockOwnPages()
{
    using M = structModCharacter;
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageSaveArea,
        .fnOffered = g_fOfferedBy(&M::SupportsaveArea),
        .nTabRank = 10,
        .nOkRank = 10,
        .fnMakePage = [](CDCenter& c) { return std::make_unique<CSavePage>(c.GetModCharacter().SaveAreaMode); },
        .fnMakeView = g_fSysBlockPageView<CSavePage, CSavePageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageOutputTable,
        .fnOffered = g_fOfferedAlways(),
        .nTabRank = 20,
        .nOkRank = 20,
        .fnMakePage = [](CDCenter& c) { return std::make_unique<COutTPage>(c.GetModCharacter().SaveGroupNum); },
        .fnMakeView = g_fSysBlockPageView<COutTPage, COutTPageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageSetTime,
        .fnOffered = g_fOfferedAlways(),
        .nTabRank = 30,
        .nOkRank = 30,
        .fnMakePage =
            [](CDCenter& c) { return std::make_unique<CTimeSetpage>(c.GetModCharacter().BatterySupport != 0); },
        .fnMakeView = g_fSysBlockPageView<CTimeSetpage, CTimeSetpageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageInputFilter,
        .fnOffered = g_fOfferedBy(&M::SupportinputFilter),
        .nTabRank = 40,
        .nOkRank = 40,
        .fnMakePage = [](CDCenter& c) { return std::make_unique<CInFiPage>(c.GetModCharacter().FilterMode); },
        .fnMakeView = g_fSysBlockPageView<CInFiPage, CInFiPageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageInputPoint,
        .fnOffered = g_fOfferedBy(&M::SupportinputPoint),
        .nTabRank = 50,
        .nOkRank = 50,
        .fnMakePage =
            [](CDCenter& c) { return std::make_unique<CInPtPage>(c.GetModCharacter().InputPoint0to17 != 0); },
        .fnMakeView = g_fSysBlockPageView<CInPtPage, CInPtPageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageAdvanced,
        .fnOffered = g_fOfferedBy(&M::SupportadvanceSetting),
        .nTabRank = 60,
        .nOkRank = 60,
        .fnMakePage =
            [](CDCenter& c) {
                const M& f = c.GetModCharacter();
                return std::make_unique<CgaojishezhiPage>(f.BatterySupport != 0, f.FormatForbid != 0);
            },
        .fnMakeView = g_fSysBlockPageView<CgaojishezhiPage, CgaojishezhiPageView>(),
    });
    // Its tab comes after the special modules and the Modbus link page, its OK before.
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageIntPriority,
        .fnOffered = g_fOfferedBy(&M::IntPriSupport),
        .nTabRank = 100,
        .nOkRank = 80,
        .fnMakePage = [](CDCenter& c) { return std::make_unique<CintPage>(c.GetHardwareLexer()); },
        .fnMakeView = g_fSysBlockPageView<CintPage, CintPageView>(),
    });
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageInverters,
        .fnOffered = g_fOfferedBy(&M::MDIConfigSupport),
        .nTabRank = 120,
        .nOkRank = 120,
        .fnMakePage = [](CDCenter& c) { return std::make_unique<CconMDIPage>(c.GetLinkedData()); },
        .fnMakeView = g_fSysBlockPageView<CconMDIPage, CconMDIPageView>(),
    });
    for (const bool input : {true, false})
        g_fRegisterSysBlockPage({
            .nCaptionId = input ? k_nIdsPageTerminalIn : k_nIdsPageTerminalOut,
            .fnOffered = g_fOfferedBy(&M::SerialQXNW),
            .nTabRank = input ? 140 : 150,
            .nOkRank = input ? 140 : 150,
            .fnMakePage = [input](CDCenter&) -> std::unique_ptr<CSysBlockPage> {
                if (input)
                    return std::make_unique<CTerminalInPage>();
                return std::make_unique<CTerminalOutPage>();
            },
            .fnMakeView = g_fSysBlockPageView<CTerminalPage, CTerminalPageView>(),
        });
}
