#include "QtTranslation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

const QLocale& chineseLocale()
{
    static const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    return chinese;
}

// The few texts of Qt's own that Debian's catalogue lacks (the file dialog's kinds of entries).
class CQtTextSupplement : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* source;
            const char* chinese;
        } texts[] = {{"Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        for (const auto& t : texts)
            if (std::strcmp(source, t.source) == 0) return QString::fromUtf8(t.chinese);
        return {};
    }
};

// The file dialog's list as the UI language writes sizes and dates (its model
// writes them as the system's locale does, which is not the UI's).
class CFileDialogTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case 1:
            if (!files->isDir(source)) return locale.formattedDataSize(files->size(source));
            break;
        case 3: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Gives every file dialog of Qt's own widgets the texts above when it first shows.
class CFileDialogHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel())
                dialog->setProxyModel(new CFileDialogTexts(dialog));
        return false;
    }
};

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& supplement()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void hookFileDialogs()
{
    static CFileDialogHook* hook = nullptr;
    if (hook || !QCoreApplication::instance()) return;
    hook = new CFileDialogHook;
    hook->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(hook);
}

} // namespace

bool g_fInstallQtTranslation(int langId)
{
    for (std::unique_ptr<QTranslator>* slot : {&installed(), &supplement()}) {
        if (*slot) QCoreApplication::removeTranslator(slot->get());
        slot->reset();
    }
    hookFileDialogs();
    if (langId != 2052) {
        // Qt speaks English by itself; dates and sizes as the system writes them.
        QLocale::setDefault(QLocale::system());
        return true;
    }
    QLocale::setDefault(chineseLocale());
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(chineseLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    installed() = std::move(translator);
    // Installed last, so asked first: it answers only what the catalogue lacks.
    auto extra = std::make_unique<CQtTextSupplement>();
    if (QCoreApplication::installTranslator(extra.get())) supplement() = std::move(extra);
    return true;
}
