#pragma once
// CCanJ1939Set: the logic of the J1939 dialog "J1939配置": the PLC's node,
// preferred address and address store, and its 64-bit NAME field by field.
// It edits a copy of the port's J1939 settings; every field change updates
// the copy's NAME at once, and only a successful OnOK copies it over the
// port's settings.

#include "commcfg/can/CanPortSetting.h"
#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

class CCanJ1939Set {
public:
    // The NAME's numeric fields, in the order OK checks them.
    enum EnumNameField {
        NAME_IDENTITY = 0,
        NAME_MANUFACTURER,
        NAME_ECUINSTANCE,
        NAME_FUNCTIONINSTANCE,
        NAME_FUNCTION,
        NAME_VEHICLESYSTEM,
        NAME_VEHICLEINSTANCE,
        k_nNameFields
    };
    // Field numbers of refusals: the NAME fields by their enum, then these.
    enum EnumField { FIELD_NODE = 100, FIELD_ADDRESS, FIELD_STORE };

    static const char* const k_industryGroups[8];

    explicit CCanJ1939Set(CCommJ1939& target);

    // The NAME bits of a field: its first bit and width; and its largest
    // value (254 for the function: 255 means no function).
    static int FirstBit(int field);
    static int Width(int field);
    static long Largest(int field);

    // A NAME field's text changed (read as a signed integer): only its own
    // bits change, the rest of the NAME stays.
    void OnNameText(int field, const std::string& text);
    void SetReserved(bool on);
    void SetArbitraryAddress(bool on);
    void SetIndustryGroup(int group);
    // The fields shown from the copy's NAME.
    long NameField(int field) const;
    bool Reserved() const;
    bool ArbitraryAddress() const;
    int IndustryGroup() const;
    // "e5 08 03 11 ff e0 00 01": the NAME's bytes, most significant first.
    std::string NameText() const;

    // "默认值": node 0, address 0, store D4000, NAME 0.
    void Defaults();
    // Every field within the width it is kept in, then the copy over the port's settings.
    std::optional<structPageError> OnOK();

    std::string strNode, strAddress, strStore;
    std::string strName[k_nNameFields];

private:
    uint64_t Name() const;
    void SetName(uint64_t name);
    void Show();
    CCommJ1939& m_target;
    CCommJ1939 m_copy;
};
