// A host that ends in one of the orders the module's unload has to survive; run by tst_module.
// Prints "probe: done" once its checks have passed, and fails loudly otherwise.

#include "LoadedModule.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Reports the failed check on stderr and returns 1, which main hands back as the process's exit
// status.
int fail(const char *what)
{
    std::fprintf(stderr, "probe: FAILED: %s\n", what);
    return 1;
}

// Delivers every pending deferred delete at once, so a window the module passed to deleteLater is
// gone before the QPointer is checked, with no event loop running.
void releasePosted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Searches all descendants of the container by object name; null when the module showed no tool.
QWidget *toolIn(QWidget *container)
{
    return container->findChild<QWidget *>(QStringLiteral("frm_Jointrix"));
}

// A host window the "open" mode never destroys: reachable to the end, not a leak.
QWidget *g_keptHostWindow = nullptr;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return fail("usage: jointrix-unload-probe unload|loaded|open|exit");
    const char *mode = argv[1];

    // Held by a unique_ptr so the open mode can destroy the application while the kept host window
    // and the tool still exist.
    auto app = std::make_unique<QApplication>(argc, argv);
    app->setObjectName(QStringLiteral("host-application"));
    LoadedModule module;
    if (!module.load(JOINTRIX_MODULE_PATH))
        return fail(module.error().c_str());

    if (!std::strcmp(mode, "open")) {
        g_keptHostWindow = new QWidget;
        g_keptHostWindow->resize(1023, 738);
        auto *container = new QWidget(g_keptHostWindow);
        g_keptHostWindow->show();
        module.LxToolShow(app.get(), g_keptHostWindow, container);
        QPointer<QWidget> tool = toolIn(container);
        if (!tool)
            return fail("no window shown");
        QCoreApplication::processEvents();
        app.reset();
        if (tool)
            return fail("the window outlived the host's application object");
        std::puts("probe: done");
        return 0;
    }

    QWidget host;
    host.resize(1023, 738);
    auto *container = new QWidget(&host);
    host.show();
    module.LxToolShow(app.get(), &host, container);
    QPointer<QWidget> tool = toolIn(container);
    if (!tool)
        return fail("no window shown");
    QCoreApplication::processEvents();

    // std::exit runs no destructors for host, module or app, so the process ends with the module
    // still loaded and the window still up.
    if (!std::strcmp(mode, "exit")) {
        std::puts("probe: done");
        std::fflush(stdout);
        std::exit(0);
    }

    // The tool must be released through a deferred delete: releasePosted carries it out, and the
    // QPointer shows whether it happened.
    module.FreeForm();
    releasePosted();
    if (tool)
        return fail("the window was not released");
    if (!std::strcmp(mode, "unload"))
        module.unload();
    else if (std::strcmp(mode, "loaded") != 0)
        return fail("unknown mode");

    if (QCoreApplication::instance() != app.get()
        || app->objectName() != QStringLiteral("host-application") || !host.isVisible()
        || container->parentWidget() != &host)
        return fail("the host was touched");
    // A new child shown and one more event pass show the host still works after the module was
    // unloaded or kept.
    QWidget later(&host);
    later.show();
    QCoreApplication::processEvents();
    std::puts("probe: done");
    return 0;
}
