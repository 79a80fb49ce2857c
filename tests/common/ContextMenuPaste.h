#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>
#include <QWidget>

// Pastes `text` into `field` as a user does through the Paste entry of its context menu
// (Qt names the entry "edit-paste"); false when the menu or the entry did not come up.
inline bool pasteFromContextMenu(QWidget *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            field->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(field, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
    if (paste)
        paste->trigger();
    menu->close();
    return paste != nullptr;
}
