// BMP pictures as the LCD picture box dialog takes them: the first byte
// chooses picture 1 or 2 (bit 0) and whether an M bit switches the pictures
// (bit 1); the rest is the file. A refused picture says why and leaves the
// box as it was; a taken one is 16 x 16 dots that the box keeps through OK
// and through the screen's file.
#include "FuzzInput.h"

#include "editors/lcd/LCDBoxForms.h"
#include "model/LCDData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int picture = (data[0] & 1) + 1;
    const bool controlled = data[0] & 2;
    const std::string bmp = g_fFuzzBytes(data + 1, size - 1);

    CLCDPicForm form(true);
    form.m_bControlled = controlled;
    form.m_strNumber = "12";
    const CtrlPic::Bitmap before1 = form.GetCtrl().m_byBmp1, before2 = form.GetCtrl().m_byBmp2;
    std::string message;
    if (!form.Browse(picture, bmp, message)) {
        g_fFuzzCheck(!message.empty(), "a refused picture says why");
        const CtrlPic& after = form.GetCtrl();
        g_fFuzzCheck(after.m_byBmp1 == before1 && after.m_byBmp2 == before2 && !after.m_bPic1 && !after.m_bPic2,
                     "a refused picture leaves the box as it was");
        return 0;
    }
    const CtrlPic::Bitmap taken = picture == 1 ? form.GetCtrl().m_byBmp1 : form.GetCtrl().m_byBmp2;
    structLCDRefusal refusal;
    const bool ok = form.OnOK(refusal);
    g_fFuzzCheck(ok == (picture == 1 || controlled), "OK takes a box with the picture it shows");
    if (!ok) {
        g_fFuzzCheck(!refusal.strMessage.empty(), "a refused box says why");
        return 0;
    }
    const CtrlPic& box = form.GetCtrl();
    g_fFuzzCheck((picture == 1 ? box.m_byBmp1 : box.m_byBmp2) == taken, "OK keeps the picture taken");
    g_fFuzzCheck(box.m_rect.right - box.m_rect.left == 16 && box.m_rect.bottom - box.m_rect.top == 16,
                 "a picture box is 16 x 16 dots");

    // The screen's file keeps the box.
    CLCDGraphData screen;
    auto copy = CCtrlBase::Create(LCD_CTRL_PIC);
    g_fFuzzCheck(copy->Copy(box), "the box copies");
    screen.m_arrCtrl.push_back(std::move(copy));
    screen.CalCtrlNum();
    const std::string saved = screen.SaveToBytes();
    CLCDGraphData loaded;
    std::string error;
    g_fFuzzCheck(loaded.LoadFromBytes(saved, &error) && loaded.m_arrCtrl.size() == 1, "the screen reads again");
    const auto& back = static_cast<const CtrlPic&>(*loaded.m_arrCtrl[0]);
    g_fFuzzCheck(back.m_byBmp1 == box.m_byBmp1 && back.m_byBmp2 == box.m_byBmp2 && back.m_wShowCtrl == box.m_wShowCtrl,
                 "the screen keeps the pictures");
    return 0;
}
