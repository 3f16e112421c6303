#include "tables/gridview/QtGridClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString CQtGridClipboard::MimeType(unsigned format)
{
    return QStringLiteral("application/x-tarvik;format=\"%1\"").arg(QString::fromStdString(g_fClipboardFormatName(format)));
}

bool CQtGridClipboard::Open() { return QGuiApplication::clipboard() != nullptr; }

bool CQtGridClipboard::GetData(unsigned format, std::string& bytes)
{
    if (g_fClipboardFormatName(format).empty()) return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QString type = MimeType(format);
    if (!mime || !mime->hasFormat(type)) return false;
    QByteArray data = mime->data(type);
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

bool CQtGridClipboard::GetText(std::string& text)
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText()) return false;
    QString plain = mime->text();
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text = plain.toStdString();
    return true;
}

bool CQtGridClipboard::SetData(unsigned format, const std::string& bytes)
{
    if (g_fClipboardFormatName(format).empty()) return false;
    auto* mime = new QMimeData;
    mime->setData(MimeType(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}
