#pragma once
// The GPRS connection dialog (dialog 30855) without widgets: its fields
// (what the controls show), the record to fields and back, the enabling
// rules, the password rule, and the commands: write to and read from the
// module with progress and one result message, open and save ".net" files,
// the serial link step and the SMS settings.

#include "commcfg/gprs/GPRSConfigData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class IGPRSRegisters;

// The progress window of a transfer (dialog 460): bar 0-100 and its text.
class CGPRSProgress {
public:
    void Start(std::string title, int total);
    // WM_GPRS_STEP.
    void Step(int step);
    // WM_GPRS_FINISH: true when the transfer reached its total (bar at 100 %, close after 200 ms).
    bool Finish();
    const std::string& Title() const { return m_strTitle; }
    int Percent() const { return m_nPercent; }
    std::string PercentText() const { return std::to_string(m_nPercent) + "%"; }

private:
    std::string m_strTitle;
    int m_nTotal = 0;
    int m_nLast = 0;
    int m_nPercent = 0;
};

class CGPRSConfig {
public:
    static constexpr int k_nPasswordId = 63410;
    static const std::array<int, 3> k_aAutoExitMinutes; // the list's entries: 5, 10, 30

    struct structFields {
        std::string strModuleID, strSIM, strPassword, strHWVersion, strSWVersion, strCfgVersion;
        int nAddressMode = 1; // 0 IP, 1 domain name
        std::string strDomain, strDomainPort, strIPPort, strBackupPort;
        uint32_t nCentreIP = 0, nBackupIP = 0;
        int nCarrier = 1; // 0 "cmnet", 1 "uninet", 2 other
        std::string strOtherAPN;
        std::string strIdle, strReconnect;
        int nLinkMode = 1; // radio 0..3: TCP, UDP, transparent, SMS
        int nWakeUp = 1;
        std::string strSignal;
        int nHeartbeat = -1; // 0 stop, 1 send
        std::string strHeartbeatText, strHeartbeatPeriod, strCoverCount;
        int nCoverRecord = 1, nAntenna = 1;
        std::array<std::string, 5> centreNumbers;
        // The upgrade lists' selections (-1: none): baud, data bits, parity, stop bits, automatic exit.
        std::array<int, 5> upgrade = {-1, -1, -1, -1, -1};
    };
    struct structEnabled {
        std::array<bool, 5> upgrade = {true, false, true, true, true};
        bool bCentreIP = true, bIPPort = true, bBackupIP = true, bBackupPort = true;
        bool bDomain = true, bDomainPort = true;
        bool bOtherAPN = true;
        bool bHeartbeatText = true, bHeartbeatPeriod = true;
    };

    // What the transfers and the file commands need of the dialog around them.
    struct structHost {
        IGPRSRegisters* registers = nullptr;
        // The main window's link interface is the serial port (the password failure is shown then).
        std::function<bool()> isSerialInterface;
        // The progress window and the dialog's disabling during a transfer.
        std::function<void(bool shown)> showProgress;
        // After every step of a transfer: the progress window repaints (no events run meanwhile).
        std::function<void()> progressStep;
        // The serial link step: runs CCommGPRSSet over (serial record, password, PLC type);
        // true for OK with the link changed, with the chosen PLC type, model word and password.
        std::function<bool(structMSerialInfo&, const std::string& password, int plcType, int& newType,
                           int& modelWord, std::string& newPassword)>
            runCommSet;
        // The SMS dialog over a working copy; true for OK.
        std::function<bool(structSMSConfig&)> runSMS;
    };

    CGPRSConfig(CGPRSConfigData* data, structHost host);

    structFields m_Fields;
    structEnabled m_Enabled;
    CGPRSProgress m_Progress;

    const std::string& CurrentPassword() const { return m_strCurrentPassword; }
    std::string Title() const;
    int FocusField() const { return m_nFocusField; }

    void ShowConfig();
    void StoreConfig();
    void EnableUpgradeSettings();
    void EnableAddressFields();
    void EnableHeartbeatFields();
    void EnableApnField();

    // The field limits, then the password rule (8 decimal digits); a refusal is shown.
    bool CheckPassword();

    void OnDownload();
    void OnUpload();
    void OnCommConfig();
    void OnSMSConfig();
    // With the path chosen in the file dialog.
    bool OnOpenConfig(const std::string& path);
    bool OnSaveConfig(const std::string& path);

    // The failure count of the last transfer.
    int Failures() const { return m_nFailures; }

private:
    bool checkFields();
    bool runTransfer(bool write);
    void reportTransfer(bool write, int failures, int steps);
    void warn(const std::string& text);

    CGPRSConfigData* m_pData;
    structHost m_host;
    std::string m_strCurrentPassword;
    int m_nFailures = 0;
    int m_nFocusField = 0;
};
