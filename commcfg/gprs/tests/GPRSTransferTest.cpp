// The register transfers of the GPRS module against a fake register bank:
// the number of steps, how items sit in the registers, the first failure
// stopping all later traffic, and a read bounded by the item's registers
// whatever length the module reports.
#include "FakeRegisterBank.h"
#include "commcfg/gprs/GPRSTransfer.h"

#include <gtest/gtest.h>

namespace {

class GPRSTransferTest : public ::testing::Test {
protected:
    CGPRSConfigData data{"90817263"};
    std::string password = "12345678";
    CFakeRegisterBank bank;
    CGPRSTransfer transfer{bank, data, password};
    std::vector<int> shown;
    void SetUp() override
    {
        transfer.onStep = [this](int n) { shown.push_back(n); };
    }
};

TEST_F(GPRSTransferTest, AFullWriteMakesItsStepsAndPlacesEveryKindOfItem)
{
    data.m_Items[GPRS_CENTRE_IP].nValue = static_cast<int32_t>(0xC0A80102); // 192.168.1.2
    data.m_Items[GPRS_MODULE_ID].strText = "ABCDE";
    data.m_Items[GPRS_SIM_NUMBER].strText = "";
    data.m_Items[GPRS_MODULE_PASSWORD].strText = "87654321";
    data.m_SMS.groups[0].name.strText = "报警";
    data.m_Items[GPRS_PLC_TYPE].nValue = 3;

    transfer.Download();
    EXPECT_EQ(transfer.Failures(), 0);
    EXPECT_EQ(transfer.Steps(), CGPRSConfigData::GetDownloadSteps());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), CGPRSConfigData::GetDownloadSteps()); // the bar ends at 100 %
    EXPECT_EQ(bank.pausedMs, 10 * transfer.Steps());

    EXPECT_EQ(bank.Words(59, 2), (std::vector<uint16_t>{0xC0A8, 0x0102}));
    EXPECT_EQ(bank.Words(0, 4), (std::vector<uint16_t>{0x4142, 0x4344, 0x4500, 0}));
    EXPECT_EQ(bank.Get(12), 5);
    EXPECT_EQ(bank.Get(350), 3);
    // An empty text: one 0 word and length 0.
    const structRegisterRequest emptySim{true, 13, 1};
    EXPECT_NE(std::find(bank.requests.begin(), bank.requests.end(), emptySim), bank.requests.end());
    EXPECT_EQ(bank.Get(25), 0);
    // The module password is written and becomes the current one.
    EXPECT_EQ(bank.Words(26, 4), (std::vector<uint16_t>{0x3837, 0x3635, 0x3433, 0x3231}));
    EXPECT_EQ(password, "87654321");
    // Two Chinese characters: their UTF-16 code units and a length of 4 bytes.
    EXPECT_EQ(bank.Words(1008, 2), (std::vector<uint16_t>{0x62A5, 0x8B66}));
    EXPECT_EQ(bank.Get(1013), 4);
    // An empty SMS text writes nothing but its length.
    for (const auto& r : bank.requests) EXPECT_FALSE(r.bWrite && r.nFirst == 1016) << "row text of group 1";
    // D308 goes last.
    EXPECT_EQ(bank.requests.back(), (structRegisterRequest{true, 308, 1}));
    EXPECT_EQ(bank.Get(308), 1);
}

TEST_F(GPRSTransferTest, AFailingWriteStopsAllLaterTraffic)
{
    bank.failAt = 59;
    transfer.Download();
    EXPECT_EQ(transfer.Failures(), 1);
    ASSERT_FALSE(bank.requests.empty());
    EXPECT_EQ(bank.requests.back(), (structRegisterRequest{true, 59, 2}));
    EXPECT_EQ(bank.Get(61), 0);
    EXPECT_LT(transfer.Steps(), CGPRSConfigData::GetDownloadSteps());
}

TEST_F(GPRSTransferTest, AFullReadMakesItsStepsAndNeverReadsD308)
{
    // A module holding texts and words.
    bank.regs[350] = 1;
    bank.regs[12] = 3;
    bank.regs[0] = 0x5859;
    bank.regs[1] = 0x5A00;
    bank.regs[30] = 2;
    bank.regs[59] = 0x0A00;
    bank.regs[60] = 0x0001;
    bank.regs[1006 + 7] = 2; // group 1's name: one code unit
    bank.regs[1006 + 2] = 0x7EC4;
    data.m_Items[GPRS_SIM_NUMBER].strText = "old";
    transfer.Upload();
    EXPECT_EQ(transfer.Failures(), 0);
    EXPECT_EQ(transfer.Steps(), CGPRSConfigData::GetUploadSteps());
    EXPECT_EQ(transfer.Steps(), 138);
    EXPECT_EQ(data.m_Items[GPRS_PLC_TYPE].nValue, 1);
    EXPECT_EQ(data.m_Items[GPRS_MODULE_ID].strText, "XYZ");
    EXPECT_EQ(data.m_Items[GPRS_SIM_NUMBER].strText, ""); // length 0
    EXPECT_EQ(data.m_Items[GPRS_MODULE_KIND].nValue, 2);
    EXPECT_EQ(static_cast<uint32_t>(data.m_Items[GPRS_CENTRE_IP].nValue), 0x0A000001u);
    EXPECT_EQ(data.m_SMS.groups[0].name.strText, "组");
    EXPECT_EQ(data.m_Items[GPRS_MODULE_PASSWORD].strText, "90817263"); // kept
    for (const auto& r : bank.requests) EXPECT_NE(r.nFirst, 308);
    for (const auto& r : bank.requests) EXPECT_FALSE(r.bWrite);
}

TEST_F(GPRSTransferTest, LengthsReportedByTheModuleAreBoundByTheItemsRegisters)
{
    bank.regs[12] = 65535;      // module ID: 12 registers at most
    bank.regs[1006 + 7] = 65535; // group 1's name: 5 registers at most
    for (uint16_t r = 0; r < 12; ++r) bank.regs[r] = 0x4141;
    for (uint16_t r = 1008; r < 1013; ++r) bank.regs[r] = 0x0041;
    transfer.Upload();
    EXPECT_EQ(transfer.Failures(), 0);
    for (const auto& r : bank.requests) {
        if (r.nFirst == 0) {
            EXPECT_EQ(r.nCount, 12);
        }
        if (r.nFirst == 1008) {
            EXPECT_EQ(r.nCount, 5);
        }
    }
    EXPECT_EQ(data.m_Items[GPRS_MODULE_ID].strText, std::string(24, 'A'));
    EXPECT_EQ(data.m_SMS.groups[0].name.strText, "AAAAA");
}

TEST_F(GPRSTransferTest, ATextLongerThanItsRegistersFailsInsteadOfOverwritingTheLength)
{
    data.m_Items[GPRS_APN].strText = std::string(25, 'a'); // D91-D102 hold 24 bytes
    transfer.Download();
    EXPECT_EQ(transfer.Failures(), 1);
    for (const auto& r : bank.requests) EXPECT_FALSE(r.bWrite && r.nFirst == 91);
    EXPECT_EQ(bank.Get(103), 0);
}

TEST_F(GPRSTransferTest, ThePasswordStepWritesTheCurrentPasswordToD309)
{
    EXPECT_TRUE(transfer.SendConfigPassword());
    EXPECT_EQ(bank.Words(309, 4), (std::vector<uint16_t>{0x3132, 0x3334, 0x3536, 0x3738}));
    EXPECT_EQ(transfer.Steps(), 0);
    bank.failAt = 310;
    EXPECT_FALSE(transfer.SendConfigPassword());
    EXPECT_EQ(transfer.Failures(), 0);
}

} // namespace
