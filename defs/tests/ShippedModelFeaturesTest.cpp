// What the shipped models offer together: every feature field of the model
// record that a part of the system reads is switched on by at least one
// shipped model, and every wizard plug-in that comes with the system is
// offered by one. A capability that no shipped model switches on would exist
// in tests only.

#include "defs/LexerCreater.h"
#include "model/ModCharacter.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A new field changes the record's size: this table must then say which
// shipped model offers it.
static_assert(sizeof(structModCharacter) == 112, "a new feature field: add it to k_fields below");

struct structField {
    const char* name;
    uint16_t structModCharacter::*narrow;
    uint32_t structModCharacter::*wide;
    const char* notShipped; // why no shipped model switches it on; null: one must
};

#define TARVIK_OFFERED(field) {#field, &structModCharacter::field, nullptr, nullptr}
#define TARVIK_NOT_SHIPPED(field, why) {#field, &structModCharacter::field, nullptr, why}

const structField k_fields[] = {
    TARVIK_OFFERED(BatterySupport), TARVIK_OFFERED(FreeHighLowByte), TARVIK_OFFERED(ModbusASC),
    TARVIK_OFFERED(DBSSupport), TARVIK_OFFERED(InOutOnline), TARVIK_OFFERED(NeedSolidity),
    TARVIK_OFFERED(SpecModSupport), TARVIK_OFFERED(MaxModalCount), TARVIK_OFFERED(IntPriSupport),
    TARVIK_OFFERED(FilterMode), TARVIK_OFFERED(SaveAreaMode), TARVIK_OFFERED(TolbusSupport),
    TARVIK_OFFERED(CryptSupport), TARVIK_OFFERED(POUCompress), TARVIK_OFFERED(DBCompress),
    TARVIK_OFFERED(FormatForbid), TARVIK_OFFERED(UploadForbid),
    {"SupportedGuide", nullptr, &structModCharacter::SupportedGuide, nullptr},
    TARVIK_OFFERED(CommCount), TARVIK_OFFERED(MDILibSupp), TARVIK_OFFERED(SaveGroupNum),
    TARVIK_OFFERED(CommModalSupport), TARVIK_OFFERED(EROMLowLimit), TARVIK_OFFERED(MDIConfigSupport),
    TARVIK_OFFERED(DispBatteryInfo), TARVIK_OFFERED(DispCOM1Info), TARVIK_OFFERED(Support485Modal),
    TARVIK_OFFERED(Comm0SupportModbusM), TARVIK_OFFERED(SupportCanOpenModal), TARVIK_OFFERED(SelfHasCom2),
    TARVIK_NOT_SHIPPED(SelfHasCom3, "no part of the system reads it"), TARVIK_OFFERED(InputPoint0to17),
    TARVIK_OFFERED(MenuVQCUPRG), TARVIK_NOT_SHIPPED(Reserved, "the reserved field, filled by no reader"),
    TARVIK_OFFERED(HighSpeedModbus), TARVIK_OFFERED(SupportETC), TARVIK_OFFERED(ModbusSupport0),
    TARVIK_OFFERED(Com0SupportCPPP), TARVIK_OFFERED(LimitY0Y1High), TARVIK_OFFERED(MODRWNolySurport1),
    TARVIK_OFFERED(SupportMODLINK),
    TARVIK_NOT_SHIPPED(SerialQX380, "it marks the QX380 series, of which no model is shipped"),
    TARVIK_OFFERED(SerialQXNW), TARVIK_OFFERED(SupportsaveArea), TARVIK_OFFERED(SupportinputFilter),
    TARVIK_OFFERED(SupportinputPoint), TARVIK_OFFERED(SupportadvanceSetting), TARVIK_OFFERED(NumberOfCanPort),
    TARVIK_OFFERED(CanHaveJ1399), TARVIK_OFFERED(CanHaveMaster), TARVIK_OFFERED(CanHaveSlave),
    TARVIK_OFFERED(SupportComJNV), TARVIK_OFFERED(SupportComCanSerial), TARVIK_OFFERED(Reverse),
};

#undef TARVIK_OFFERED
#undef TARVIK_NOT_SHIPPED

static_assert(std::size(k_fields) == 54, "every field of the record, the reserved one included");

struct structShippedModel {
    std::string library;
    structModCharacter features{};
};

// The feature records of the models in the configuration folder.
std::vector<structShippedModel> ShippedModels()
{
    ILexerCreater creater;
    PLCLibList libraries;
    creater.SupportedQuery(TARVIK_CONFIG_DIR, libraries);
    std::vector<structShippedModel> models;
    for (const structPLCLib& library : libraries) {
        IHWLexer* hardware = nullptr;
        IInstLexer* instructions = nullptr;
        if (!creater.CreateVKRLexer(library.strLibraryPath, hardware, instructions)) {
            ADD_FAILURE() << library.strLibraryPath << ": " << creater.LastError();
            continue;
        }
        structShippedModel model;
        model.library = platform::g_fFileNameOf(library.strLibraryPath);
        std::memset(&model.features, 0, sizeof model.features);
        EXPECT_EQ(hardware->GetModCharacter(&model.features), 1) << model.library;
        hardware->ReleaseLexer();
        instructions->ReleaseLexer();
        models.push_back(model);
    }
    return models;
}

unsigned ValueOf(const structModCharacter& features, const structField& field)
{
    return field.narrow ? features.*field.narrow : features.*field.wide;
}

} // namespace

TEST(ShippedModels, EveryFeatureTheSystemReadsIsSwitchedOnByAShippedModel)
{
    const std::vector<structShippedModel> models = ShippedModels();
    ASSERT_EQ(models.size(), 6u);
    for (const structField& field : k_fields) {
        std::vector<std::string> offering;
        for (const structShippedModel& model : models)
            if (ValueOf(model.features, field) != 0) offering.push_back(model.library);
        if (field.notShipped)
            EXPECT_TRUE(offering.empty()) << field.name << " is on in " << ::testing::PrintToString(offering)
                                          << ": the reason it is not shipped (" << field.notShipped
                                          << ") no longer holds";
        else
            EXPECT_FALSE(offering.empty()) << field.name << " is switched on by no shipped model";
    }
}

// Each wizard plug-in of the configuration folder is listed for a project
// only when its kind mask shares a bit with the model's wizard mask.
TEST(ShippedModels, EveryWizardIsOfferedByAShippedModel)
{
    const std::vector<structShippedModel> models = ShippedModels();
    std::map<std::string, int> wizards;
    for (const auto& entry : std::filesystem::directory_iterator(TARVIK_CONFIG_DIR)) {
        platform::CDynamicLibrary library;
        if (entry.path().extension() != ".so" || !library.Open(entry.path().string())) continue;
        using GuideExport = int (*)();
        if (auto getGuideID = library.Function<GuideExport>("GetGuideID"))
            wizards[entry.path().filename().string()] = getGuideID();
    }
    EXPECT_EQ(wizards, (std::map<std::string, int>{{"POS.so", 4}, {"PTO.so", 2}}));
    for (const auto& [wizard, mask] : wizards) {
        std::vector<std::string> offering;
        for (const structShippedModel& model : models)
            if (model.features.SupportedGuide & static_cast<uint32_t>(mask)) offering.push_back(model.library);
        EXPECT_FALSE(offering.empty()) << wizard << " is offered by no shipped model";
    }
}
