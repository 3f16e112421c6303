#pragma once
// The model's feature record, filled by the hardware definition reader and
// kept by the data centre. Field order and widths are a fixed layout shared
// with the readers.

#include <cstdint>

struct structModCharacter {
    uint16_t BatterySupport, FreeHighLowByte, ModbusASC, DBSSupport, InOutOnline, NeedSolidity, SpecModSupport,
        MaxModalCount, IntPriSupport, FilterMode, SaveAreaMode, TolbusSupport, CryptSupport, POUCompress, DBCompress,
        FormatForbid, UploadForbid;
    uint32_t SupportedGuide;
    uint16_t CommCount, MDILibSupp, SaveGroupNum, CommModalSupport, EROMLowLimit, MDIConfigSupport, DispBatteryInfo,
        DispCOM1Info, Support485Modal, Comm0SupportModbusM, SupportCanOpenModal, SelfHasCom2, SelfHasCom3,
        InputPoint0to17, MenuVQCUPRG;
    uint16_t Reserved;
    uint16_t HighSpeedModbus, SupportETC, ModbusSupport0, Com0SupportCPPP, LimitY0Y1High, MODRWNolySurport1,
        SupportMODLINK, SerialQX380, SerialQXNW, SupportsaveArea, SupportinputFilter, SupportinputPoint,
        SupportadvanceSetting, NumberOfCanPort, CanHaveJ1399, CanHaveMaster, CanHaveSlave, SupportComJNV,
        SupportComCanSerial, Reverse;
};
