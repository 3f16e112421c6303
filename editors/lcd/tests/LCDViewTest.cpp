// The designer view and the configuration dialogs on the offscreen
// platform: the screen picture against its stored reference, placing a box
// with the mouse, the key dialog from the panel, the sheet's OK and Cancel,
// and the screen properties dialog.
#include "docview/tests/FakeEditorHost.h"
#include "editors/lcd/LCDBoxDialogs.h"
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDFilePropDlg.h"
#include "editors/lcd/LCDRender.h"
#include "editors/lcd/LCDView.h"
#include "model/DCenter.h"
#include "model/LCDLattice.h"
#include "platform/TextCodec.h"
#include "editors/lcd/LCDFont.h"
#include <QPainter>
#include "editors/lcd/tests/LCDTestScreens.h"
#include "platform/tests/ShownPrompts.h"
#include "tests/support/ReferenceImage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LCDViewTest : public ::testing::Test {
protected:
    void SetUp() override { host.pDataCenter = &centre; }
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
    CDCenter centre;
};

// A screen with a framed text, a picture and an inverted value field.
void FillSample(CLCDGraphData& screen)
{
    auto text = std::make_unique<CtrlTxt>();
    text->m_strText = "温度 Temp";
    text->m_bBorder = 1;
    text->m_rect = {0, 0, 8 * 9, 16};
    screen.m_arrCtrl.push_back(std::move(text));
    auto picture = std::make_unique<CtrlPic>();
    picture->m_rect = {96, 8, 112, 24};
    for (int row = 0; row < 16; ++row) {
        // A diamond: clear bits are dots.
        const int half = row < 8 ? row : 15 - row;
        uint16_t bits = 0xFFFF;
        for (int col = 7 - half; col <= 8 + half; ++col)
            bits &= static_cast<uint16_t>(~(0x8000 >> col));
        picture->m_byBmp1[static_cast<size_t>(row * 2)] = static_cast<uint8_t>(bits >> 8);
        picture->m_byBmp1[static_cast<size_t>(row * 2 + 1)] = static_cast<uint8_t>(bits & 0xFF);
    }
    picture->m_bPic1 = 1;
    screen.m_arrCtrl.push_back(std::move(picture));
    auto data = std::make_unique<CtrlData>();
    data->m_strText = "+5678.90";
    data->m_bInverse = 1;
    data->m_rect = {8, 40, 8 + 8 * 8, 56};
    screen.m_arrCtrl.push_back(std::move(data));
    screen.CalCtrlNum();
}

std::string ReferencePath() { return TARVIK_TEST_DATA_DIR "/LCDScreenSample.png"; }

// Accepts a box dialog after the test has filled it.
std::function<int(QDialog&)> Accepting(std::function<void(QDialog&)> fill)
{
    return [fill](QDialog& dialog) {
        if (fill)
            fill(dialog);
        dialog.accept();
        return dialog.result();
    };
}

} // namespace

TEST_F(LCDViewTest, TheScreenPictureMatchesItsReference)
{
    CLCDGraphData screen;
    FillSample(screen);
    const QImage image = g_fRenderLCDScreen(screen, {screen.m_arrCtrl[0].get()});
    ASSERT_EQ(image.size(), QSize(192, 64));
    g_fExpectMatchesReference(image, ReferencePath(), 0, 0.0); // the very same pixels
    // The diamond's widest row and the inverted field's black ground.
    EXPECT_EQ(image.pixel(96, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(97, 8), k_rgbLCDField);
    EXPECT_EQ(image.pixel(71, 55), qRgb(0, 0, 0));
    // The selected text's red mark.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST_F(LCDViewTest, AnEmptyScreenShowsOnlyTheGridDots)
{
    CLCDGraphData screen;
    const QImage image = g_fRenderLCDScreen(screen, {});
    int dots = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 192; ++x) {
            const bool grid = x % 8 == 0 && y % 8 == 0 && x >= 8 && x <= 184 && y >= 8 && y <= 56;
            EXPECT_EQ(image.pixel(x, y), grid ? qRgb(0, 0, 0) : k_rgbLCDField) << x << "," << y;
            dots += grid;
        }
    EXPECT_EQ(dots, 23 * 7);
}

TEST_F(LCDViewTest, ABoxIsCreatedWithItsDialogAndPlacedWithAClick)
{
    CLCDDoc doc;
    CLCDView view(&doc);
    view.resize(view.minimumSize());
    view.m_fnRunDialog = Accepting([](QDialog& dialog) {
        static_cast<CLCDInputTxtDlg&>(dialog).TextEdit()->setText("Pump");
    });
    view.findChild<QPushButton*>("Create4")->click();
    ASSERT_TRUE(view.Designer().IsPlacing());
    QTest::mouseClick(&view, Qt::LeftButton, {}, CLCDView::ToView({13, 21}) + QPoint(1, 1));
    ASSERT_EQ(doc.Screen().m_arrCtrl.size(), 1u);
    EXPECT_EQ(doc.Screen().m_arrCtrl[0]->m_rect, (structLCDRect{8, 16, 40, 32}));
    EXPECT_TRUE(doc.IsModified());
    // The view shows the screen: a grid dot at LCD (8, 8), the text's box selected.
    const QImage shown = view.grab().toImage();
    const QPoint dot = CLCDView::ToView({8, 8});
    EXPECT_EQ(shown.pixel(dot), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(CLCDView::ToView({8, 16})), qRgb(255, 0, 0));
    // Undo through the edit command, then a cancelled dialog creates nothing.
    ASSERT_TRUE(view.OnViewCommand(57643));
    EXPECT_TRUE(doc.Screen().m_arrCtrl.empty());
    view.m_fnRunDialog = [](QDialog& dialog) {
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    };
    view.findChild<QPushButton*>("Create1")->click();
    EXPECT_FALSE(view.Designer().IsPlacing() && view.Designer().WaitingBox()->m_nType == LCD_CTRL_DATA);
}

// A box accepted by its dialog waits for the click that places it. Another
// create button pressed meanwhile asks first: No keeps the waiting box (it is
// placed by the next click and no other dialog opens), Yes drops it for the
// new one. Once placement was left with Escape nothing is asked.
TEST_F(LCDViewTest, ABoxWaitingForItsClickIsDroppedOnlyWhenTheUserSaysSo)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    CLCDDoc doc;
    CLCDView view(&doc);
    view.resize(view.minimumSize());
    view.show();
    std::vector<int> dialogs;
    view.m_fnRunDialog = [&dialogs](QDialog& dialog) {
        if (auto* text = dynamic_cast<CLCDInputTxtDlg*>(&dialog)) {
            dialogs.push_back(LCD_CTRL_TEXT);
            text->TextEdit()->setText("Pump");
        } else {
            dialogs.push_back(LCD_CTRL_DATA);
        }
        dialog.accept();
        return dialog.result();
    };
    const auto press = [&view](int kind) {
        QTest::mouseClick(view.findChild<QPushButton*>(QString("Create%1").arg(kind)), Qt::LeftButton);
    };
    const auto placeAt = [&view](structLCDPoint point) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, CLCDView::ToView(point) + QPoint(1, 1));
    };

    press(LCD_CTRL_TEXT);
    ASSERT_TRUE(view.Designer().IsPlacing());
    prompter.Push(platform::EnumPromptAnswer::No);
    press(LCD_CTRL_DATA);
    ASSERT_EQ(prompter.MessageTexts().size(), 1u);
    EXPECT_NE(prompter.MessageTexts()[0].find("文本框"), std::string::npos) << prompter.MessageTexts()[0];
    EXPECT_NE(prompter.MessageTexts()[0].find("数据框"), std::string::npos) << prompter.MessageTexts()[0];
    EXPECT_EQ(prompter.Prompts()[0].buttons, platform::EnumPromptButtons::YesNo);
    EXPECT_EQ(dialogs, (std::vector<int>{LCD_CTRL_TEXT}));
    ASSERT_TRUE(view.Designer().IsPlacing());
    placeAt({8, 8});
    ASSERT_EQ(doc.Screen().m_arrCtrl.size(), 1u);
    EXPECT_EQ(doc.Screen().m_arrCtrl[0]->m_nType, LCD_CTRL_TEXT);

    press(LCD_CTRL_TEXT);
    prompter.Push(platform::EnumPromptAnswer::Yes);
    press(LCD_CTRL_DATA);
    EXPECT_EQ(prompter.MessageTexts().size(), 2u);
    EXPECT_EQ(dialogs, (std::vector<int>{LCD_CTRL_TEXT, LCD_CTRL_TEXT, LCD_CTRL_DATA}));
    ASSERT_TRUE(view.Designer().IsPlacing());
    EXPECT_EQ(view.Designer().WaitingBox()->m_nType, LCD_CTRL_DATA);
    placeAt({8, 32});
    ASSERT_EQ(doc.Screen().m_arrCtrl.size(), 2u);
    EXPECT_EQ(doc.Screen().m_arrCtrl[1]->m_nType, LCD_CTRL_DATA);

    // Placement left with Escape: the next box is made without a question.
    press(LCD_CTRL_TEXT);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.Designer().IsPlacing());
    press(LCD_CTRL_DATA);
    EXPECT_EQ(prompter.MessageTexts().size(), 2u);
    EXPECT_EQ(view.Designer().WaitingBox()->m_nType, LCD_CTRL_DATA);
    platform::g_fSetPrompter(nullptr);
}

TEST_F(LCDViewTest, DoubleClickOnAKeyOpensItsDialogAndMarksTheKey)
{
    CLCDDoc doc;
    doc.Screen().m_byScreenID = 2;
    CLCDView view(&doc);
    view.resize(view.minimumSize());
    std::string heading;
    view.m_fnRunDialog = Accepting([&heading](QDialog& dialog) {
        auto& keys = static_cast<CLCDKeyDlg&>(dialog);
        heading = keys.m_pHeading->text().toStdString();
        keys.m_pFunctions->button(CLCDKeyForm::FUNC_ALARM)->click();
        keys.m_pScope->button(1)->click();
    });
    QTest::mouseDClick(&view, Qt::LeftButton, {}, CLCDView::KeyArea(CLCDDesigner::KEY_F2).center());
    EXPECT_EQ(heading, "F2功能键设定");
    CLCDCfgData& config = *centre.GetLcdCfg();
    EXPECT_EQ(config.m_wFKey[2][1], 0x8000);
    EXPECT_EQ(config.m_wFKey[200][1], 0x8000);
    EXPECT_EQ(config.m_nFScope[1], 1);
    EXPECT_EQ(centre.IsModified(), 1);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixel(CLCDView::KeyArea(CLCDDesigner::KEY_F2).topLeft() + QPoint(2, 2)), qRgb(0, 0, 255));
    // SET: the screen's own key, "瞬间" not offered.
    bool momentEnabled = true;
    view.m_fnRunDialog = Accepting([&momentEnabled](QDialog& dialog) {
        auto& keys = static_cast<CLCDKeyDlg&>(dialog);
        keys.m_pFunctions->button(CLCDKeyForm::FUNC_BIT)->click();
        momentEnabled = keys.m_pBits->button(2)->isEnabled();
        keys.m_pBits->button(1)->click();
        keys.m_pM->setText("17");
    });
    ASSERT_TRUE(view.EditKey(CLCDDesigner::KEY_SET));
    EXPECT_FALSE(momentEnabled);
    EXPECT_EQ(doc.Screen().m_wKey[CLCDDesigner::KEY_SET], 0x5011);
}

TEST_F(LCDViewTest, TheSheetStoresOnlyOnOKAndCancelKeepsEvenPasswords)
{
    CLCDCfgData config;
    const std::vector<structLCDScreenChoice> screens{{"Main", 1}, {"Alarm", 2}};
    {
        CLCDConfigSheet sheet(config, screens, true);
        sheet.m_pLevel->setCurrentIndex(1);
        sheet.m_pPassword->setText("123");
        sheet.m_pRepeat->setText("123");
        sheet.findChild<QPushButton*>("SetPassword")->click();
        EXPECT_EQ(sheet.m_arrStatus[1]->text(), "有");
        EXPECT_EQ(g_fLastMessage(host.prompter), "2级密码已设置，下载后生效");
        sheet.reject();
    }
    EXPECT_FALSE(config.IsPasswordSet(2));
    int modified = 0;
    CLCDConfigSheet sheet(config, screens, true);
    sheet.m_fnModified = [&modified] { ++modified; };
    sheet.m_pPassword->setText("4");
    sheet.m_pRepeat->setText("4");
    sheet.findChild<QPushButton*>("SetPassword")->click();
    sheet.m_pRunKind->setCurrentIndex(1);
    static_cast<QLineEdit*>(sheet.Field(0, CLCDInfoSetForm::FIELD_RUN_LAMP))->setText("256");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(g_fLastMessage(host.prompter), "请输入一个0到255之间的整数");
    EXPECT_FALSE(config.IsPasswordSet(1));
    static_cast<QLineEdit*>(sheet.Field(0, CLCDInfoSetForm::FIELD_RUN_LAMP))->setText("0");
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(config.m_nRunLight, 2400);
    EXPECT_EQ(config.m_byPwd[0], (CLCDCfgData::Password{0, 0, 0, 0, 0, 0, 0, 4}));
    // Without editing rights the sheet can only be cancelled.
    CLCDConfigSheet readOnly(config, screens, false);
    EXPECT_FALSE(readOnly.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(LCDViewTest, TheScreenPropertiesDialogHandsBackTheTrimmedName)
{
    std::list<structFileProp> files = g_fTestScreenEntries(2);
    CLCDFilePropDlg logic(files.back(), &files);
    logic.OnInitDialog();
    bool first = true;
    const bool accepted = g_fRunLCDFilePropDlg(nullptr, logic, [&first](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("Name");
        auto* number = dialog.findChild<QLineEdit*>("ScreenID");
        EXPECT_EQ(dialog.windowTitle(), "S2");
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        number->setText("1"); // screen 1's ID
        ok->click();
        first = dialog.result() == QDialog::Accepted;
        number->setText("9");
        name->setText("  Pumps  ");
        ok->click();
        return dialog.result();
    });
    EXPECT_FALSE(first);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(logic.m_strCaption, "Pumps");
    EXPECT_EQ(logic.m_nNumber, 9);
}

// The lattice libraries beside the program hold the dots the designer draws,
// so a text shows on the display as on the screen picture.
TEST_F(LCDViewTest, TheImageLatticesAreTheDesignersCharacters)
{
    CLCDLatticeLib chars(8), words(16);
    std::string why;
    ASSERT_TRUE(chars.OpenLibFile(TARVIK_BIN_DIR "/" + std::string(CLCDLatticeLib::k_szCharFile), &why)) << why;
    ASSERT_TRUE(words.OpenLibFile(TARVIK_BIN_DIR "/" + std::string(CLCDLatticeLib::k_szWordFile), &why)) << why;
    for (const std::string text : {"A", "g", "7", "温", "度"}) {
        const std::string gbk = *platform::g_fUtf8ToGbk(text);
        const bool word = gbk.size() == 2;
        const auto code = static_cast<uint16_t>(word ? static_cast<uint8_t>(gbk[0]) | static_cast<uint8_t>(gbk[1]) << 8
                                                      : static_cast<uint8_t>(gbk[0]));
        const CLCDLatticeLib::Dots* dots = (word ? words : chars).Find(code);
        ASSERT_NE(dots, nullptr) << text;
        const int width = word ? 16 : 8;
        QImage image(width, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            g_fDrawLCDChar(painter, 0, 0, width, QString::fromStdString(text));
        }
        int set = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < width; ++x) {
                const bool dot = ((*dots)[static_cast<size_t>(y * (width / 8) + x / 8)] & (0x80 >> (x % 8))) != 0;
                EXPECT_EQ(dot, qGray(image.pixel(x, y)) < 128) << text << " " << x << "," << y;
                set += dot;
            }
        EXPECT_GT(set, 4) << text;
    }
    // Every GB2312 character has its lattice.
    for (int lead = 0xB0; lead <= 0xD7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (lead != 0xD7 || trail <= 0xF9) {
                EXPECT_NE(words.Find(static_cast<uint16_t>(lead | trail << 8)), nullptr) << lead << " " << trail;
            }
}
