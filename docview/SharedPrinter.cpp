#include "docview/SharedPrinter.h"

#include <QPrinter>

QPrinter& g_fSharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
