#pragma once
// CQtGridClipboard: the desktop's clipboard for the tables. A registered
// format travels under the MIME type "application/x-tarvik;format=\"<name>\"";
// plain text is the desktop's text, with lines ended by CR LF as the tables'
// text paste reads them (spreadsheets on this desktop end lines with LF alone).

#include "tables/grid/GridClipboard.h"

#include <QString>

class CQtGridClipboard : public IGridClipboard {
public:
    static QString MimeType(unsigned format);

    bool Open() override;
    void Close() override {}
    bool GetData(unsigned format, std::string& bytes) override;
    bool GetText(std::string& text) override;
    bool SetData(unsigned format, const std::string& bytes) override;
};
