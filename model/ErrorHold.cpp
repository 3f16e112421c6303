#include "ErrorHold.h"

namespace {

// The hold of this thread, the innermost when they nest.
thread_local CErrorHold* t_pHold = nullptr;

} // namespace

CErrorHold::CErrorHold() : m_pOuter(t_pHold) { t_pHold = this; }

CErrorHold::~CErrorHold() { t_pHold = m_pOuter; }

bool CErrorHold::TakeMessage()
{
    if (!t_pHold) return false;
    ++t_pHold->m_nDropped;
    return true;
}
