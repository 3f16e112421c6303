#pragma once
// The record of one special module (analog, temperature, frequency,
// communication or built-in module beside the PLC): its identification, its
// module-level buffer-memory areas (BFMs) and its channels. The special-module
// reader fills it from the model's definition; the system block keeps it and
// the module dialogs edit its values.

#include <cstdint>
#include <string>
#include <vector>

// One BFM area of a module or channel.
struct BFMNode {
    static constexpr std::uint16_t k_nNoArea = 65535;   // the module has no such area

    std::uint16_t ID = k_nNoArea;   // BFM number inside the module
    std::int16_t Value = 0;         // parameter value, or the D register mapped onto the BFM
    std::uint8_t WRAttr = 0;        // 0 read once, 1 read repeatedly, 2 written once, 3 written repeatedly
    std::uint8_t Used = 0;          // 1 configured, 0 the module's own value applies

    bool operator==(const BFMNode&) const = default;
};

// One channel of a module. The order of the nodes is the record's (BFMX1
// comes before BFMY0).
struct SpecChannel {
    std::uint8_t IsInCh = 0;   // 1 input channel, 0 output channel
    BFMNode BFMModeIn;
    BFMNode BFMModeOut;
    BFMNode BFMAvgCount;
    BFMNode BFMAvgValue;
    BFMNode BFMCurValue;
    BFMNode BFMX0;
    BFMNode BFMX1;
    BFMNode BFMY0;
    BFMNode BFMY1;
    BFMNode BFMF0;
    BFMNode BFMF1;
    BFMNode BFMCurrentValueH;
    BFMNode BFMCurrentValueL;
    BFMNode BFMMinValueH;
    BFMNode BFMMinValueL;
    BFMNode BFMMaxValueH;
    BFMNode BFMMaxValueL;
    BFMNode BFMPresetValueH;
    BFMNode BFMPresetValueL;
    BFMNode BFMBiJiaoValueH;
    BFMNode BFMBiJiaoValueL;
    BFMNode BFMReserve1;
    BFMNode BFMReserve2;
    BFMNode BFMReserve3;
    BFMNode BFMReserve4;
    BFMNode BFMReserve2000;
    BFMNode BFMReserve5;
    BFMNode BFMReserve6;
    BFMNode BFMReserve7;
    BFMNode BFMReserve8;
    BFMNode BFMReserve9;
    BFMNode BFMReserve10;
    BFMNode BFMReserve11;
    BFMNode BFMReserve12;
    BFMNode BFMReserve13;
    BFMNode BFMReserve14;
    BFMNode BFMReserve15;
    std::uint16_t ContinuousCount = 0;   // length of a communication module's continuous data block

    bool operator==(const SpecChannel&) const = default;
};

// Module kinds (ModuleType).
enum EnumSpecModalType {
    k_nSpecAD = 0,
    k_nSpecDA = 1,
    k_nSpecAM = 2,
    k_nSpecTC = 3,
    k_nSpecPT = 4,
    k_nSpecFV = 5,
    k_nSpecTemperatureControl = 6,
    k_nSpecHighSpeedCounter = 7,
    k_nSpecCommunication = 8,
    k_nSpecBuiltIn = 9,
    k_nSpecWeighing = 10,
};

struct SpecModal {
    // A record for the module of that definition name with channelCount empty
    // channels; the reader fills it from the definition.
    SpecModal() = default;
    SpecModal(std::string name, std::size_t channelCount) : Name(std::move(name)), Channels(channelCount) {}

    std::uint16_t Identifier = 0;       // code the module reports to the PLC
    std::int32_t ModuleType = 0;        // EnumSpecModalType
    std::uint16_t ErrorStateCount = 0;  // BFMs the error state word takes
    std::string Name;                   // definition name ("QX310-2AD")
    BFMNode BFMTransSpeed;
    BFMNode BFMIdentify;
    BFMNode BFMVersion;
    BFMNode BFMErrorState;
    BFMNode BFMOverflow;
    BFMNode BFMConfirm1;
    BFMNode BFMConfirm2;
    BFMNode BFMHCCmd;
    BFMNode BFMInputOption;
    BFMNode BFMBiJiaoRes;
    BFMNode BFMDuanziState;
    BFMNode BFMSaveSet;
    std::vector<SpecChannel> Channels;

    bool operator==(const SpecModal&) const = default;
};

// Every BFM node of a module and of a channel, in the record's order (the
// order the record form stores them in).
inline constexpr BFMNode SpecModal::* k_specModalNodes[] = {
    &SpecModal::BFMTransSpeed, &SpecModal::BFMIdentify,  &SpecModal::BFMVersion,    &SpecModal::BFMErrorState,
    &SpecModal::BFMOverflow,   &SpecModal::BFMConfirm1,  &SpecModal::BFMConfirm2,   &SpecModal::BFMHCCmd,
    &SpecModal::BFMInputOption, &SpecModal::BFMBiJiaoRes, &SpecModal::BFMDuanziState, &SpecModal::BFMSaveSet,
};
inline constexpr BFMNode SpecChannel::* k_specChannelNodes[] = {
    &SpecChannel::BFMModeIn,        &SpecChannel::BFMModeOut,       &SpecChannel::BFMAvgCount,
    &SpecChannel::BFMAvgValue,      &SpecChannel::BFMCurValue,      &SpecChannel::BFMX0,
    &SpecChannel::BFMX1,            &SpecChannel::BFMY0,            &SpecChannel::BFMY1,
    &SpecChannel::BFMF0,            &SpecChannel::BFMF1,            &SpecChannel::BFMCurrentValueH,
    &SpecChannel::BFMCurrentValueL, &SpecChannel::BFMMinValueH,     &SpecChannel::BFMMinValueL,
    &SpecChannel::BFMMaxValueH,     &SpecChannel::BFMMaxValueL,     &SpecChannel::BFMPresetValueH,
    &SpecChannel::BFMPresetValueL,  &SpecChannel::BFMBiJiaoValueH,  &SpecChannel::BFMBiJiaoValueL,
    &SpecChannel::BFMReserve1,      &SpecChannel::BFMReserve2,      &SpecChannel::BFMReserve3,
    &SpecChannel::BFMReserve4,      &SpecChannel::BFMReserve2000,   &SpecChannel::BFMReserve5,
    &SpecChannel::BFMReserve6,      &SpecChannel::BFMReserve7,      &SpecChannel::BFMReserve8,
    &SpecChannel::BFMReserve9,      &SpecChannel::BFMReserve10,     &SpecChannel::BFMReserve11,
    &SpecChannel::BFMReserve12,     &SpecChannel::BFMReserve13,     &SpecChannel::BFMReserve14,
    &SpecChannel::BFMReserve15,
};
