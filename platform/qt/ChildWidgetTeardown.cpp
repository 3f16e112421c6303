#include "platform/qt/ChildWidgetTeardown.h"

#include <QList>
#include <QPointer>
#include <QWidget>

void g_fDeleteChildWidgets(QWidget& owner)
{
    for (QObject* descendant : owner.findChildren<QObject*>()) {
        QObject::disconnect(descendant, nullptr, &owner, nullptr);
        descendant->removeEventFilter(&owner);
    }
    // A child's going may take a sibling with it: each is deleted only while it is still there.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QWidget>& child : children)
        delete child.data();
}
