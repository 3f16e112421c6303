#pragma once
// The fixture of the positioning wizard's tests: English texts, a record with
// room for its segments, and a recording answerer in place of message boxes
// (a message answers 1, a question the next of `answers`, or 0 when none is left).

#include "wizards/guide/GuideRecords.h"
#include "wizards/pos/POSAsk.h"

#include "model/StringTable.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class POSAskFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fSetUILangID(1033);
        pos::SetAsker([this](QWidget*, const std::string& text, pos::EnumAsk kind) {
            asked.push_back(text);
            if (kind == pos::EnumAsk::Message) return 1;
            if (answers.empty()) return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        config.nDFirst = 0;
        config.nDLast = 7999;
        config.nMLast = 1000;
    }
    void TearDown() override
    {
        pos::SetAsker({});
        g_fSetUILangID(2052);
    }
public:
    // A segment appended to a drawing record under the next key (0, 1, …).
    static void AddStep(structPOSGuideData& record, int type, int sx, int sy, int ex, int ey, int cx = 0, int cy = 0)
    {
        auto s = std::make_unique<structPOSStepData>();
        *s = {0, type, 0, 0, 0, 0, sx, sy, ex, ey, cx, cy};
        const int key = static_cast<int>(record.mapSteps.size());
        record.mapSteps[key] = std::move(s);
    }

protected:

    structPOSGuideData config;
    std::vector<std::string> asked;
    std::deque<int> answers;
};
