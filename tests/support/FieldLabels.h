#pragma once
// What a dialog tells the user about its fields: the label that names a
// field (the label whose buddy it is), and whether a text is written in
// Chinese (holds a character outside ASCII).

#include <QLabel>
#include <QString>
#include <QWidget>

// The text of the label that names the field; "" when no label does.
inline QString g_fLabelOf(const QWidget* field)
{
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field) return label->text();
    return {};
}

inline bool g_fIsChineseText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return true;
    return false;
}
