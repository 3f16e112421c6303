#include "XInstLexer.h"

void CXInstLexer::ReleaseLexer()
{
    Close();
    delete this;
}
