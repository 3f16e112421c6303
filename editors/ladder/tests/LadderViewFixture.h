#pragma once
// A ladder document with its view shown on the offscreen platform.

#include "LadderTestSupport.h"

#include "editors/ladder/LadderView.h"

#include <memory>

class CLadderViewFixture : public CLadderFixture {
protected:
    void SetUp() override
    {
        CLadderFixture::SetUp();
        m_view = std::make_unique<CLadderView>(&m_doc);
        m_view->resize(640, 320);
        m_view->show();
        m_view->RecalcScrollSizes();
    }
    void TearDown() override
    {
        m_view.reset();
        CLadderFixture::TearDown();
    }
    std::unique_ptr<CLadderView> m_view;
};
