// The fair baseline of the module's cold start: a plain Qt program that builds, by hand, the
// window jointrix-host shows, with the same labels, lists, fields, faces, diagram and report
// text, in the host's order: show, let the first show through, write the report, quit. It is
// what `jointrix-host --calculate --quit-after-show` costs without the module's own work (its
// loading, its form description, its skin and its report writer), so the ratio of the two
// measures that work, where the empty window of jointrix-bare-window mostly measures fonts.

#include "HandForm.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    // The host's size control at its default size, the tool inside it at 0, 0.
    QMainWindow host;
    host.setWindowTitle(QStringLiteral("jointrix-host"));
    auto *container = new QWidget(&host);
    host.setCentralWidget(container);
    host.resize(1023, 738);
    QWidget *window = handform::build(container);

    host.show();
    QCoreApplication::processEvents();
    handform::writeReport(window);
    return 0;
}
