#pragma once

#include <QStringList>

class QWidget;

// The classes of the project's own that a form description may name, beyond Qt's.
const QStringList &ComponentClassNames();

// Makes the component of one of ComponentClassNames() as a child of `parent`, or returns
// nullptr for any other class. The builders of forms at run time (the designer plugin, the
// tests' loaders) make components here, so a class added once is known to all of them.
QWidget *CreateComponent(const QString &className, QWidget *parent);
