// Power: the power budget tool. Started by the IDE without arguments; its
// UI language is the IDE's (the registry value "Language"); its power table
// is carried inside the program in both languages.
#include "defs/AmpcapLexer.h"
#include "defs/LexerCreater.h"
#include "platform/Registry.h"
#include "platform/qt/WindowFit.h"
#include "power/PowerDlg.h"
#include "power/PowerTable.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The dialog opens at a size that shows its table's columns.
    g_fInstallWindowFitter(&app);
    const bool english = g_fPowerUsesEnglish(platform::CRegistry::CurrentUser());
    const structPowerTexts& texts = g_fPowerTexts(english);

    std::unique_ptr<IAmpcapLexer, void (*)(IAmpcapLexer*)> reader(g_fCreatePowerTableReader(english),
                                                                  [](IAmpcapLexer* r) {
                                                                      if (r)
                                                                          r->ReleaseLexer();
                                                                  });
    if (!reader)
        QMessageBox::warning(nullptr, QString::fromUtf8(texts.szTitle), QString::fromUtf8(texts.szNoTable));
    CPowerBudget budget(reader.get());
    CPowerDlg dialog(budget, texts);
    dialog.exec();
    return 0;
}
