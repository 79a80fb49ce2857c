// Resident memory of the module in a host: before the first LxToolShow, with the window shown,
// after FreeForm, and after a hundred more show-and-free cycles. Prints KiB, one value a line,
// each once as the whole resident size and once as its anonymous part ("anon-" lines): the
// memory the process itself allocated, without the clean pages of the font and library files
// it maps, which the page cache holds for every process and may drop at any time.
// With --warm-fonts the host shows Chinese text of its own first, as a real host of the tool
// does, so that the first load of a CJK font is not counted as the module's. With --hand in
// place of the module the same host shows, and frees, the same window built by hand in plain Qt
// (HandForm.h): the baseline of what one window may cost.
// A window counts as shown once it has been painted: the module's window paints within the
// show (its container becomes a native window), while a plain child of a visible host paints
// on the platform's next update request, after the show has returned. Most of what the first
// show maps is the pages of the CJK font that its first glyphs touch, so sampling one window
// before its paint and the other after it would compare a window with its text and one without.

#include "HandForm.h"
#include "LoadedModule.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

long residentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long anonymousKiB()
{
    long anonymous = 0;
    if (FILE *rollup = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, rollup)) {
            if (std::sscanf(line, "Anonymous: %ld kB", &anonymous) == 1)
                break;
        }
        std::fclose(rollup);
    }
    return anonymous;
}

struct Sample
{
    long resident = residentKiB();
    long anonymous = anonymousKiB();
};

// Notes the paint of any widget inside the container.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *container, QObject *parent = nullptr)
        : QObject(parent)
        , m_container(container)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Processes events until something inside the container has been painted, at most a few
    // seconds; false when nothing was.
    bool waitForPaint()
    {
        m_painted = false;
        const QDeadlineTimer deadline(5000);
        // Wakes the wait below when nothing else does, so the deadline is looked at.
        QTimer wakeUp;
        wakeUp.start(50);
        QCoreApplication::processEvents();
        while (!m_painted && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return m_painted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && m_container->isAncestorOf(static_cast<QWidget *>(watched)))
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_container;
    bool m_painted = false;
};

} // namespace

// The two ways of showing and freeing the window: the module's, and by hand.
struct Tool
{
    std::function<void(QWidget *host, QWidget *container)> show;
    std::function<void()> free;
};

int main(int argc, char **argv)
{
    const bool warmFonts = argc == 3 && !std::strcmp(argv[2], "--warm-fonts");
    if (argc != 2 && !warmFonts) {
        std::fprintf(stderr, "usage: jointrix-module-rss MODULE|--hand [--warm-fonts]\n");
        return 2;
    }
    QApplication app(argc, argv);
    LoadedModule module;
    Tool tool;
    QPointer<QWidget> window;
    if (!std::strcmp(argv[1], "--hand")) {
        tool.show = [&window](QWidget *, QWidget *container) {
            window = handform::build(container);
            window->show();
        };
        tool.free = [&window] { delete window; };
    } else {
        if (!module.load(argv[1])) {
            std::fprintf(stderr, "jointrix-module-rss: %s\n", module.error().c_str());
            return 2;
        }
        tool.show = [&module, &app](QWidget *host, QWidget *container) {
            module.LxToolShow(&app, host, container);
        };
        tool.free = [&module] { module.FreeForm(); };
    }

    QWidget host;
    host.resize(1023, 738);
    auto *container = new QWidget(&host);
    container->resize(host.size());
    if (warmFonts)
        new QLabel(QStringLiteral("焊缝连接计算"), &host);
    host.show();
    QCoreApplication::processEvents();

    PaintWatch paints(container);
    bool painted = true;
    const auto show = [&] {
        tool.show(&host, container);
        painted = paints.waitForPaint() && painted;
    };
    const auto free = [&] {
        tool.free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto cycle = [&] {
        show();
        free();
    };

    const Sample loaded;
    show();
    const Sample shown;
    free();
    const Sample freed;
    for (int i = 0; i < 100; ++i)
        cycle();
    const Sample cycled;

    const std::pair<const char *, const Sample &> samples[]
        = {{"loaded", loaded}, {"shown", shown}, {"freed", freed}, {"cycled", cycled}};
    if (!painted) {
        std::fprintf(stderr, "jointrix-module-rss: a shown window was never painted\n");
        return 1;
    }
    for (const auto &[name, sample] : samples)
        std::printf("%s %ld\nanon-%s %ld\n", name, sample.resident, name, sample.anonymous);
    module.unload();
    return 0;
}
