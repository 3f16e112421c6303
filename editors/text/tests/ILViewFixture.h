#pragma once
// The IL view tests' fixture: the model with the real verifier, a scripted
// prompter and a fresh search cycle; and the helpers that set a view's text
// and let its events run.

#include "ILTestModel.h"

#include "editors/text/PLCTextCtrl.h"
#include "editors/text/PLCTextView.h"
#include "platform/Prompter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

inline void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The text without undo history, the caret at a position.
inline void setText(CPLCTextView& view, const std::string& text, long caret)
{
    view.GetCtrl()->SetText(text);
    view.GetCtrl()->Send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    view.GetCtrl()->Send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    settle();
}

class ILViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(model.verifier, nullptr);
        platform::g_fSetPrompter(&prompter);
        CPLCTextView::StartNewSearch();
    }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }
    CILTestModel model;
    platform::CScriptedPrompter prompter;
};
