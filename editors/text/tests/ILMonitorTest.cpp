// The IL view's watch set while monitoring: only the lines on screen are
// watched, scrolling registers the new set, and the values read show beside
// their lines. Monitoring through the whole IDE is tested in
// app/tests/ILMonitorE2ETest.cpp.

#include "editors/text/InstructionListDoc.h"
#include "editors/text/InstructionListView.h"
#include "editors/text/PLCTextCtrl.h"
#include "editors/text/tests/ILTestModel.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "platform/MessagePort.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using S = QsciScintillaBase;

void pump(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
    }
}

std::vector<std::string> namesOf(const CSoftAddrMap& map)
{
    std::vector<std::string> out;
    for (const auto& [key, record] : map) out.push_back(record->strName);
    return out;
}

TEST(ILWatchSet, OnlyTheLinesOnScreenAreWatchedAndScrollingRegistersTheNewSet)
{
    CILTestModel model;
    ASSERT_NE(model.verifier, nullptr);
    CInstructionListDoc doc;
    structILServices services = model.services();
    services.fnIsMonitoring = [] { return true; };
    CInstructionListView view(&doc, services);
    doc.AttachView(&view);
    view.resize(400, 200);
    view.show();
    std::string text;
    for (int i = 0; i < 200; ++i) text += "LD\t\t M" + std::to_string(i) + "\n";
    text += "// only a comment\nMOV\t\t 5 D7\n";
    view.GetCtrl()->SetText(text);
    pump();
    const auto [first, last] = view.VisibleLineRange();
    ASSERT_EQ(first, 0);
    ASSERT_GT(last, 2);
    ASSERT_LT(last, 100);

    CMonitElemBuffer buffer;
    ASSERT_TRUE(doc.FillMonitorBuffer(&buffer));
    EXPECT_EQ(buffer.GetCount(), last + 1);
    // Nothing changed: no new list.
    EXPECT_FALSE(doc.FillMonitorBuffer(&buffer));

    // Scrolled to the end: the constant is no element, the comment line watches nothing.
    view.GetCtrl()->Send(S::SCI_SETFIRSTVISIBLELINE, 195);
    pump();
    ASSERT_TRUE(doc.FillMonitorBuffer(&buffer));
    CSoftAddrMap list;
    buffer.ReadMonitBuf(&list);
    const std::vector<std::string> names = namesOf(list);
    EXPECT_NE(std::find(names.begin(), names.end(), "D7"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "M199"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "M0"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "K5"), names.end());

    // Values before any read show as "----"; a value read shows beside its line.
    const structSoftAddr* d7 = nullptr;
    for (const auto& [key, record] : list)
        if (record->strName == "D7") d7 = record.get();
    ASSERT_NE(d7, nullptr);
    CSoftAddrMap readMap;
    readMap.AddElem({"D7", "-3", d7->nType, 0, 0, 1});
    buffer.WriteMonitBuf(&readMap, 1);
    ASSERT_TRUE(doc.SetMonitorMode(true));
    ASSERT_TRUE(doc.ReadMonitorBuffer(&buffer));
    doc.RedrawViews();
    EXPECT_EQ(view.WatchValueText(201), "D7=-3");
    EXPECT_EQ(view.WatchValueText(200), "");
    EXPECT_EQ(view.WatchValueText(199), "M199=----");
    // Leaving monitoring removes the texts and asks for a new list next time.
    ASSERT_TRUE(doc.SetMonitorMode(false));
    EXPECT_EQ(view.WatchValueText(201), "");
    EXPECT_TRUE(doc.FillMonitorBuffer(&buffer));
}

} // namespace
