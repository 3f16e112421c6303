#pragma once
// structModCharacter: the feature record of a PLC model, filled from its
// hardware definition (IHWLexer::GetModCharacter) and kept by the data centre.
// Its flags choose the system-block pages, commands and checks of a model.
// Field order and widths are fixed: the record is shared as it is.

#include <cstdint>

struct structModCharacter {
    std::uint16_t BatterySupport;
    std::uint16_t FreeHighLowByte;
    std::uint16_t ModbusASC;
    std::uint16_t DBSSupport;
    std::uint16_t InOutOnline;       // online modification
    std::uint16_t NeedSolidity;      // solidify after download
    std::uint16_t SpecModSupport;
    std::uint16_t MaxModalCount;
    std::uint16_t IntPriSupport;
    std::uint16_t FilterMode;
    std::uint16_t SaveAreaMode;
    std::uint16_t TolbusSupport;
    std::uint16_t CryptSupport;
    std::uint16_t POUCompress;
    std::uint16_t DBCompress;
    std::uint16_t FormatForbid;
    std::uint16_t UploadForbid;
    std::uint32_t SupportedGuide;    // bit mask of the instruction wizards offered
    std::uint16_t CommCount;
    std::uint16_t MDILibSupp;
    std::uint16_t SaveGroupNum;
    std::uint16_t CommModalSupport;
    std::uint16_t EROMLowLimit;
    std::uint16_t MDIConfigSupport;
    std::uint16_t DispBatteryInfo;   // the PLC information dialog shows the battery state
    std::uint16_t DispCOM1Info;
    std::uint16_t Support485Modal;
    std::uint16_t Comm0SupportModbusM;
    std::uint16_t SupportCanOpenModal;
    std::uint16_t SelfHasCom2;
    std::uint16_t SelfHasCom3;
    std::uint16_t InputPoint0to17;
    std::uint16_t MenuVQCUPRG;
    std::uint16_t Reserved;          // filled by no reader; keeps the caller's value
    std::uint16_t HighSpeedModbus;
    std::uint16_t SupportETC;
    std::uint16_t ModbusSupport0;
    std::uint16_t Com0SupportCPPP;
    std::uint16_t LimitY0Y1High;
    std::uint16_t MODRWNolySurport1;
    std::uint16_t SupportMODLINK;
    std::uint16_t SerialQX380;
    std::uint16_t SerialQXNW;
    std::uint16_t SupportsaveArea;
    std::uint16_t SupportinputFilter;
    std::uint16_t SupportinputPoint;
    std::uint16_t SupportadvanceSetting;
    std::uint16_t NumberOfCanPort;
    std::uint16_t CanHaveJ1399;
    std::uint16_t CanHaveMaster;
    std::uint16_t CanHaveSlave;
    std::uint16_t SupportComJNV;
    std::uint16_t SupportComCanSerial;
    std::uint16_t Reverse;           // multi-byte values are stored in reverse byte order
};
