// A module that shows nothing. Its LxToolShow writes one line on the standard output, Qt's own
// text of a line edit's Paste entry as its host translates it, and returns without a window: a
// test sees which of Qt's translations the host installed, and what the host makes of a tool
// that never shows.

#include "jointrix/jointrix.h"

#include <QCoreApplication>

#include <cstdio>

extern "C" {

JOINTRIX_EXPORT void JOINTRIX_CALL LxToolShow(QObject *, QWidget *, QWidget *)
{
    std::printf("%s\n", QCoreApplication::translate("QLineEdit", "&Paste").toUtf8().constData());
    std::fflush(stdout);
}

JOINTRIX_EXPORT void JOINTRIX_CALL FreeForm() { }

} // extern "C"
