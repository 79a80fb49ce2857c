// jointrix-host as a user runs it: the headless run on whatever platform Qt takes, the sizes it
// accepts, and one line with a reason for everything it cannot do.

#include "../common/Environment.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {

// The outcome of one run of the host; the defaults stand for a run that timed out and was killed:
// not finished, exit code -1, no text.
struct Run
{
    bool finished = false; // exited by itself, not killed by a signal or by the test
    int exitCode = -1;
    QString out;
    // Only lines beginning with "jointrix-host:" in their order; Qt's and the libraries' own lines
    // are left out, so counts test just the host's messages.
    QStringList hostLines; // the host's own lines on stderr
    QString err;
};

// The environment with no display, no platform named and no runtime folder (as under cron, or
// for root outside a desktop session), and configuration folders that hold no skin, then
// `changes` as environmentWith() makes them.
QProcessEnvironment headlessWith(const QStringList &changes = {})
{
    // The row's changes come after the fixed ones, so a row such as DISPLAY=:8471 puts back a
    // variable this list takes away.
    return environmentWith(
        QStringList {QStringLiteral("-DISPLAY"), QStringLiteral("-WAYLAND_DISPLAY"),
                     QStringLiteral("-QT_QPA_PLATFORM"), QStringLiteral("-XDG_RUNTIME_DIR"),
                     QStringLiteral("XDG_CONFIG_HOME=/nonexistent/config"),
                     QStringLiteral("XDG_CONFIG_DIRS=/nonexistent/xdg")}
        + changes);
}

// What the host's standard output is.
enum class Output : quint8 {
    Read, // read by the test
    BrokenPipe, // a pipe whose reader has gone, as in `jointrix-host --help | true`
};

// Waits up to 30 s; on a timeout the host is killed and a default Run comes back. Both output
// channels are read only after the host has ended.
Run runHost(const QStringList &arguments, const QProcessEnvironment &environment = headlessWith(),
            const QString &workingDirectory = QString(), Output output = Output::Read,
            const QString &program = QStringLiteral(JOINTRIX_HOST))
{
    QProcess host;
    host.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        host.setWorkingDirectory(workingDirectory);
    if (output == Output::BrokenPipe) {
        // In the child, before the host starts: the reader closes at once, so no write can win
        // a race against it. A test runner that ignores SIGPIPE must not hide the signal.
        host.setChildProcessModifier([] {
            std::signal(SIGPIPE, SIG_DFL);
            // The read end is closed before the host starts, and the write end becomes its
            // standard output; if pipe() fails, the QProcess channel stays in place.
            int ends[2];
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[1]);
            }
        });
    }
    host.start(program, arguments);
    Run run;
    if (!host.waitForFinished(30000)) {
        host.kill();
        host.waitForFinished();
        return run;
    }
    // A host ended by a signal leaves finished false, though its exit code is still recorded.
    run.finished = host.exitStatus() == QProcess::NormalExit;
    run.exitCode = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    // The empty piece after the final newline never starts with the prefix, so it is not counted.
    for (const QString &line : run.err.split(u'\n')) {
        if (line.startsWith(QStringLiteral("jointrix-host:")))
            run.hostLines << line;
    }
    return run;
}

// Skin files: the sample, one with every colour and one each of the faults a reader names.
QByteArray sampleSkin()
{
    // Empty when the sample cannot be read; initTestCase refuses to go on in that case.
    QFile file(QStringLiteral(JOINTRIX_SAMPLE_SKIN));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// The frame face the sample skin gives; skins() checks one pixel of the picture against it.
const QColor SampleFrameFace(QStringLiteral("#dde6ef"));
// Its third line, "steel blue", is neither blank, a comment, a section nor key=value, which is
// what MalformedReason names.
const QByteArray MalformedSkin("[Skin]\nVersion=1\nsteel blue\n");
const QString MalformedReason
    = QStringLiteral("line 3 is not blank, a comment, a [section] or key=value");

// Makes the parent folders first; true only when every byte was written, so an empty array also
// counts as written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// The last line on stderr after each usage error.
const QString HelpPointer = QStringLiteral("Try 'jointrix-host --help' for more information.");
// The accepted range, quoted both in the complaint about --size and in the help.
const QString Range = QStringLiteral("from 939x507 to 16384x16384");

} // namespace

class TestHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void headlessShowsACalculation_data();
    void headlessShowsACalculation();
    void sizes_data();
    void sizes();
    void helpAndVersion_data();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void pictureCannotBeSaved_data();
    void pictureCannotBeSaved();
    void unusableModuleGivesOneLineAndStatus2_data();
    void unusableModuleGivesOneLineAndStatus2();
    void toolThatShowsNothingFails_data();
    void toolThatShowsNothingFails();
    void brokenPipeIsOneLineAndStatus1_data();
    void brokenPipeIsOneLineAndStatus1();
    void runtimeFolderOfItsOwn();
    void stopSignalsCleanUp_data();
    void stopSignalsCleanUp();
    void skins_data();
    void skins();
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();

private:
    // Where pictures that cannot be saved are asked for: full.png is /dev/full.
    QTemporaryDir m_files;
};

void TestHost::initTestCase()
{
    QVERIFY(m_files.isValid());
    // Every write to full.png fails with "No space left on device", which pictureCannotBeSaved
    // expects.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_files.filePath(QStringLiteral("full.png"))));
    QVERIFY(!sampleSkin().isEmpty());
    // usageErrors runs the host in m_files, so the relative name malformed.ini reaches this file.
    QVERIFY(writeFile(m_files.filePath(QStringLiteral("malformed.ini")), MalformedSkin));
}

void TestHost::headlessShowsACalculation_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("fallback"); // the one line saying so, if the host falls back

    // No X server answers there.
    const QString nowhere = QStringLiteral("DISPLAY=:8471");
    // An empty fallback means stderr must be empty.
    QTest::newRow("no display") << QStringList {} << QString();
    QTest::newRow("offscreen named, a display set")
        << QStringList {nowhere, QStringLiteral("QT_QPA_PLATFORM=offscreen")} << QString();
    QTest::newRow("minimal named, a display set")
        << QStringList {nowhere, QStringLiteral("QT_QPA_PLATFORM=minimal")} << QString();
    QTest::newRow("a display at no server")
        << QStringList {nowhere}
        << QStringLiteral("jointrix-host: cannot use the Qt platform xcb (DISPLAY=:8471); "
                          "running offscreen");
    QTest::newRow("xcb named, no display")
        << QStringList {QStringLiteral("QT_QPA_PLATFORM=xcb")}
        << QStringLiteral("jointrix-host: cannot use the Qt platform xcb; running offscreen");
    QTest::newRow("a platform that does not exist")
        << QStringList {QStringLiteral("QT_QPA_PLATFORM=bogus")}
        << QStringLiteral("jointrix-host: cannot use the Qt platform bogus; running offscreen");
}

void TestHost::headlessShowsACalculation()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, fallback);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The host runs in a fresh folder so the picture it saves by default, jointrix.png, lands
    // there and nowhere else.
    const Run run = runHost({}, headlessWith(environment), directory.path());
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));

    const QString picture = directory.filePath(QStringLiteral("jointrix.png"));
    QVERIFY(QFile::exists(picture));
    // The report, then the picture's line: no blank line between.
    QVERIFY2(run.out.startsWith(QStringLiteral("单边角焊缝连接计算：\n设计抗拉荷载：")),
             qPrintable(run.out));
    QVERIFY2(run.out.endsWith(QStringLiteral("kN；\njointrix-host: picture saved to ") + picture
                              + QLatin1Char('\n')),
             qPrintable(run.out));
    // The default size 1023x738 less 199x122 gives 824x616.
    QCOMPARE(QImage(picture).size(), QSize(824, 616));
    // Nothing else on stderr: Qt's notes about the plugins it tried are not the user's business.
    QCOMPARE(run.err, fallback.isEmpty() ? QString() : fallback + QLatin1Char('\n'));
}

void TestHost::sizes_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("accepted");
    // The picture of the window, which fits the tool: the size control less 199 x 122. Not
    // taken for the largest sizes, which are not worth painting.
    QTest::addColumn<QSize>("picture");

    // Traced: 1023-199=824 and 738-122=616; for the smallest, 939-199=740 and 507-122=385.
    QTest::newRow("default") << QStringLiteral("1023x738") << true << QSize(824, 616);
    QTest::newRow("smallest") << QStringLiteral("939x507") << true << QSize(740, 385);
    QTest::newRow("widest") << QStringLiteral("16384x507") << true << QSize();
    QTest::newRow("highest") << QStringLiteral("939x16384") << true << QSize();
    QTest::newRow("one narrower than the smallest")
        << QStringLiteral("938x507") << false << QSize();
    QTest::newRow("one lower than the smallest") << QStringLiteral("939x506") << false << QSize();
    QTest::newRow("the diagram covers the inputs") << QStringLiteral("600x400") << false << QSize();
    // Exactly the part the tool does not take, which would leave a 0x0 picture.
    QTest::newRow("no room for the tool") << QStringLiteral("199x122") << false << QSize();
    QTest::newRow("tiny") << QStringLiteral("10x10") << false << QSize();
    QTest::newRow("zero") << QStringLiteral("0x0") << false << QSize();
    QTest::newRow("one wider than the largest") << QStringLiteral("16385x738") << false << QSize();
    QTest::newRow("one higher than the largest")
        << QStringLiteral("1023x16385") << false << QSize();
    QTest::newRow("too large to paint") << QStringLiteral("100000x100000") << false << QSize();
    QTest::newRow("past 32 bits") << QStringLiteral("99999999999x600") << false << QSize();
    QTest::newRow("negative") << QStringLiteral("-1023x738") << false << QSize();
    QTest::newRow("no height") << QStringLiteral("1023x") << false << QSize();
    QTest::newRow("one number") << QStringLiteral("1023") << false << QSize();
    QTest::newRow("three numbers") << QStringLiteral("1023x738x1") << false << QSize();
    QTest::newRow("blank before") << QStringLiteral(" 1023x738") << false << QSize();
    QTest::newRow("exponent") << QStringLiteral("1e3x738") << false << QSize();
}

void TestHost::sizes()
{
    QFETCH(QString, size);
    QFETCH(bool, accepted);
    QFETCH(QSize, picture);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // --quit-after-show makes an accepted size end the run right after the window is shown.
    QStringList arguments {QStringLiteral("--size"), size, QStringLiteral("--quit-after-show")};
    // A screenshot is asked for only in rows that give its size; the largest sizes are not
    // painted.
    if (picture.isValid())
        arguments << QStringLiteral("--screenshot") << QStringLiteral("window.png");
    const Run run = runHost(arguments, headlessWith(), directory.path());
    QVERIFY2(run.finished, qPrintable(run.err));
    if (accepted) {
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.hostLines.isEmpty(), qPrintable(run.err));
        if (picture.isValid())
            QCOMPARE(QImage(directory.filePath(QStringLiteral("window.png"))).size(), picture);
        return;
    }
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.hostLines.size(), 1);
    // The value must be quoted as given, blanks included, e.g. "' 1023x738' for option '--size'".
    QVERIFY2(run.hostLines[0].contains(QStringLiteral("'%1' for option '--size'").arg(size)),
             qPrintable(run.hostLines[0]));
    QVERIFY2(run.hostLines[0].contains(Range), qPrintable(run.hostLines[0]));
    QVERIFY(run.err.endsWith(HelpPointer + QLatin1Char('\n')));
}

void TestHost::helpAndVersion_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("start");

    const QString usage = QStringLiteral("Usage: jointrix-host [options]\n");
    // JOINTRIX_VERSION is a string literal joined to this one at compile time.
    const QString version = QStringLiteral("jointrix-host " JOINTRIX_VERSION "\n");
    QTest::newRow("--help") << QStringLiteral("--help") << usage;
    QTest::newRow("-h") << QStringLiteral("-h") << usage;
    QTest::newRow("--version") << QStringLiteral("--version") << version;
    QTest::newRow("-v") << QStringLiteral("-v") << version;
}

void TestHost::helpAndVersion()
{
    QFETCH(QString, argument);
    QFETCH(QString, start);
    // Under a display that does not answer, too: help needs no window.
    const Run run = runHost({argument}, headlessWith({QStringLiteral("DISPLAY=:8471")}));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    QCOMPARE(run.err, QString());
    // The help names the sizes it takes, however it wraps the line.
    if (argument.contains(QLatin1Char('h')))
        QVERIFY2(run.out.simplified().contains(Range), qPrintable(run.out));

    // A text that cannot be written is lost, and the status says so.
    QProcess host;
    host.setProcessEnvironment(headlessWith());
    // Every write to /dev/full fails, so the text is lost and exit status 1 is expected.
    host.setStandardOutputFile(QStringLiteral("/dev/full"));
    host.start(QStringLiteral(JOINTRIX_HOST), {argument});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 1);
    QVERIFY(QString::fromUtf8(host.readAllStandardError())
                .startsWith(QStringLiteral("jointrix-host: cannot write")));
}

void TestHost::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each string must appear in the host's single line.
    QTest::addColumn<QStringList>("named"); // what the complaint's line must name

    QTest::newRow("unknown option")
        << QStringList {QStringLiteral("--bogus")} << QStringList {QStringLiteral("'--bogus'")};
    QTest::newRow("missing value")
        << QStringList {QStringLiteral("--size")} << QStringList {QStringLiteral("'--size'")};
    QTest::newRow("value for a flag") << QStringList {QStringLiteral("--calculate=yes")}
                                      << QStringList {QStringLiteral("'--calculate'")};
    QTest::newRow("stray argument")
        << QStringList {QStringLiteral("800x600")} << QStringList {QStringLiteral("'800x600'")};
    // With no suffix there is no format; the line has to list a writable one, png among them.
    QTest::newRow("picture without a format")
        << QStringList {QStringLiteral("--screenshot"), QStringLiteral("noext")}
        << QStringList {QStringLiteral("'noext' for option '--screenshot'"),
                        QStringLiteral("unknown picture format"), QStringLiteral("png")};
    QTest::newRow("picture without a name") << QStringList {QStringLiteral("--screenshot=")}
                                            << QStringList {QStringLiteral("'--screenshot'")};
    QTest::newRow("module without a path")
        << QStringList {QStringLiteral("--module=")} << QStringList {QStringLiteral("'--module'")};
    QTest::newRow("module as an empty argument")
        << QStringList {QStringLiteral("--module"), QString()}
        << QStringList {QStringLiteral("'--module'")};
    QTest::newRow("skin without a name")
        << QStringList {QStringLiteral("--skin=")} << QStringList {QStringLiteral("'--skin'")};
    QTest::newRow("skin missing")
        << QStringList {QStringLiteral("--skin"), QStringLiteral("/nonexistent/skin.ini")}
        << QStringList {QStringLiteral("'/nonexistent/skin.ini' for option '--skin'"),
                        QStringLiteral("(no such file)")};
    QTest::newRow("skin is a folder")
        << QStringList {QStringLiteral("--skin"), QStringLiteral("/tmp")}
        << QStringList {QStringLiteral("'/tmp' for option '--skin'"),
                        QStringLiteral("(not a readable file)")};
    // Resolved against the working folder m_files, where initTestCase wrote the file.
    QTest::newRow("skin malformed")
        << QStringList {QStringLiteral("--skin=malformed.ini")}
        << QStringList {QStringLiteral("'malformed.ini' for option '--skin'"),
                        QLatin1Char('(') + MalformedReason + QLatin1Char(')')};
    QTest::newRow("keep open and quit after the show")
        << QStringList {QStringLiteral("--keep-open"), QStringLiteral("--quit-after-show")}
        << QStringList {QStringLiteral("'--quit-after-show' and '--keep-open'")};
    // The line must list the formats it does accept, jpg among them.
    QTest::newRow("picture format Qt only reads")
        << QStringList {QStringLiteral("--screenshot=window.gif")}
        << QStringList {QStringLiteral("'window.gif' for option '--screenshot'"),
                        QStringLiteral("unknown picture format"), QStringLiteral("jpg")};
}

void TestHost::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    // m_files as the working folder, so the relative names in the rows resolve there.
    const Run run = runHost(arguments, headlessWith(), m_files.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    // A usage error writes nothing to stdout.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.hostLines.size(), 1);
    for (const QString &part : named)
        QVERIFY2(run.hostLines[0].contains(part), qPrintable(run.hostLines[0]));
    QVERIFY(run.err.endsWith(HelpPointer + QLatin1Char('\n')));
}

void TestHost::pictureCannotBeSaved_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder missing") << QStringLiteral("/nonexistent/x.png")
                                    << QStringLiteral("the folder /nonexistent does not exist");
    // Not even root makes files there.
    QTest::newRow("folder not writable")
        << QStringLiteral("/proc/x.png") << QStringLiteral("the folder /proc cannot be written");
    QTest::newRow("a folder") << QStringLiteral("/tmp") << QStringLiteral("it is a folder");
    QTest::newRow("a folder, named as a picture")
        << QStringLiteral("/tmp/") << QStringLiteral("it is a folder");
    // Relative to m_files, where full.png is the link to /dev/full; the reason is the system's
    // text for ENOSPC.
    QTest::newRow("a full disk") << QStringLiteral("full.png")
                                 << QStringLiteral("No space left on device");
}

void TestHost::pictureCannotBeSaved()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const Run run = runHost({QStringLiteral("--screenshot"), file}, headlessWith(), m_files.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    // The reason is the host's own line: the picture library says nothing of its own.
    QCOMPARE(run.hostLines.size(), 1);
    QVERIFY2(!run.err.contains(QStringLiteral("libpng")), qPrintable(run.err));
    // startsWith leaves room for text after the reason.
    QVERIFY2(
        run.hostLines[0].startsWith(
            QStringLiteral("jointrix-host: cannot save the picture to %1: %2").arg(file, reason)),
        qPrintable(run.hostLines[0]));
}

void TestHost::unusableModuleGivesOneLineAndStatus2_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QStringLiteral("/nonexistent/libjointrix.so")
                             << QStringLiteral("cannot load the module");
    // A library that loads but lacks LxToolShow; the message names the first missing export.
    QTest::newRow("lacks the exports")
        << QStringLiteral(JOINTRIX_SHAREMEM_PATH) << QStringLiteral("lacks the export LxToolShow");
}

void TestHost::unusableModuleGivesOneLineAndStatus2()
{
    QFETCH(QString, module);
    QFETCH(QString, message);
    // No working folder: the host has to fail before it shows or saves anything.
    const Run run = runHost({QStringLiteral("--module"), module});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.hostLines.size(), 1);
    QVERIFY2(run.hostLines.first().contains(message), qPrintable(run.hostLines.first()));
    QVERIFY(run.out.isEmpty());
}

void TestHost::toolThatShowsNothingFails_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("headless run") << QStringList {};
    QTest::newRow("quit after the show") << QStringList {QStringLiteral("--quit-after-show")};
    QTest::newRow("calculate and save")
        << QStringList {QStringLiteral("--calculate"), QStringLiteral("--screenshot=tool.png"),
                        QStringLiteral("--quit-after-show")};
}

void TestHost::toolThatShowsNothingFails()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The probe module prints its line and returns without showing a tool.
    const Run run = runHost(
        QStringList {QStringLiteral("--module"), QStringLiteral(JOINTRIX_PROBE_MODULE)} + arguments,
        headlessWith(), directory.path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    // Exactly one host line, naming the module by the path it was given.
    QCOMPARE(run.hostLines,
             QStringList {QStringLiteral("jointrix-host: the module " JOINTRIX_PROBE_MODULE
                                         " showed no tool")});
    // Nothing calculated, no picture.
    QCOMPARE(run.out, QStringLiteral("&Paste\n"));
    // Neither the default jointrix.png nor the requested tool.png was written.
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList());
}

void TestHost::brokenPipeIsOneLineAndStatus1_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("help") << QStringList {QStringLiteral("--help")};
    QTest::newRow("version") << QStringList {QStringLiteral("--version")};
    // Each row writes to stdout at some point: the help, the version, the report or the picture's
    // line.
    QTest::newRow("report") << QStringList {QStringLiteral("--calculate"),
                                            QStringLiteral("--quit-after-show")};
    QTest::newRow("picture's line") << QStringList {QStringLiteral("--screenshot=tool.png"),
                                                    QStringLiteral("--quit-after-show")};
    QTest::newRow("headless run") << QStringList {};
}

void TestHost::brokenPipeIsOneLineAndStatus1()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const Run run = runHost(arguments, headlessWith(), directory.path(), Output::BrokenPipe);
    // A host killed by SIGPIPE leaves finished false.
    QVERIFY2(run.finished, "ended by a signal");
    QCOMPARE(run.exitCode, 1);
    // The host's only line, with the system's text for EPIPE.
    QCOMPARE(run.hostLines,
             QStringList {QStringLiteral(
                 "jointrix-host: cannot write to the standard output: Broken pipe")});
}

void TestHost::runtimeFolderOfItsOwn()
{
    // Without XDG_RUNTIME_DIR Qt warns and falls back on a shared folder; the host makes its
    // own below TMPDIR, says nothing, and takes it away again.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // One run without a window and one with a window; neither may leave anything in TMPDIR.
    for (const QString &argument :
         {QStringLiteral("--help"), QStringLiteral("--quit-after-show")}) {
        const Run run
            = runHost({argument}, headlessWith({QStringLiteral("TMPDIR=") + temporary.path()}));
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void TestHost::stopSignalsCleanUp_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignoredAtStart"); // as nohup and a shell's background jobs start it

    QTest::newRow("kill (SIGTERM)") << int(SIGTERM) << false;
    QTest::newRow("Ctrl+C (SIGINT)") << int(SIGINT) << false;
    QTest::newRow("terminal closed (SIGHUP)") << int(SIGHUP) << false;
    QTest::newRow("SIGHUP ignored at the start") << int(SIGHUP) << true;
    QTest::newRow("SIGINT ignored at the start") << int(SIGINT) << true;
}

void TestHost::stopSignalsCleanUp()
{
    QFETCH(int, signal);
    QFETCH(bool, ignoredAtStart);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // The folders the host has made under TMPDIR, read again at each call.
    const auto runtimeFolders = [&temporary] {
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    QProcess host;
    host.setProcessEnvironment(headlessWith({QStringLiteral("TMPDIR=") + temporary.path()}));
    // Set in the child before the host starts; an ignored disposition stays in place across exec.
    if (ignoredAtStart)
        host.setChildProcessModifier([signal] { std::signal(signal, SIG_IGN); });
    host.start(QStringLiteral(JOINTRIX_HOST),
               {QStringLiteral("--keep-open"), QStringLiteral("--calculate")});
    // The report is written once the window is up; the event loop follows.
    QByteArray out;
    // Reads until "kN" arrives, or until 30 s pass with no new output or the host ends.
    while (!out.contains("kN") && host.waitForReadyRead(30000))
        out += host.readAllStandardOutput();
    QVERIFY2(out.contains("kN"), host.readAllStandardError().constData());
    // While the host runs, it has exactly one folder of its own under TMPDIR.
    QCOMPARE(runtimeFolders().size(), 1);

    // kill() returns 0 when the signal was sent.
    QCOMPARE(::kill(pid_t(host.processId()), signal), 0);
    if (ignoredAtStart) {
        // The host must keep an ignore it inherited: the 1 s wait has to time out. SIGTERM then
        // stops it.
        QVERIFY2(!host.waitForFinished(1000), "a signal ignored at the start stopped the host");
        // Reassigned so the exit code is checked against SIGTERM, the signal that really ended it.
        signal = SIGTERM;
        QCOMPARE(::kill(pid_t(host.processId()), signal), 0);
    }
    QVERIFY(host.waitForFinished(30000));
    // Ended by the signal itself, as its parent expects, and only after cleaning up.
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    // Ended by a signal, the host's exit code is taken to be the signal's number.
    QCOMPARE(host.exitCode(), signal);
    QCOMPARE(host.readAllStandardError(), QByteArray());
    // The runtime folder is gone, although the host died by the signal.
    QCOMPARE(runtimeFolders(), QStringList());
}

void TestHost::skins_data()
{
    QTest::addColumn<QString>("place"); // option, user, system or beside (the program)
    QTest::addColumn<QByteArray>("contents"); // null: a folder of that name
    QTest::addColumn<QString>("reason"); // empty: the window takes the skin

    // The sample without its CaptionText line, so only that colour is missing.
    QByteArray withoutColour = sampleSkin();
    withoutColour.replace("CaptionText=#ffffff", "");
    const QStringList places = {QStringLiteral("option"), QStringLiteral("user"),
                                QStringLiteral("system"), QStringLiteral("beside")};
    // Row names such as "user: the sample", one for each place.
    for (const QString &place : places)
        QTest::addRow("%s: the sample", qPrintable(place)) << place << sampleSkin() << QString();
    QTest::newRow("user: malformed") << QStringLiteral("user") << MalformedSkin << MalformedReason;
    // 0xff and 0xfe can never appear in UTF-8 text.
    QTest::newRow("user: not UTF-8") << QStringLiteral("user") << QByteArray("[Skin]\n\xff\xfe\n")
                                     << QStringLiteral("not UTF-8 text");
    QTest::newRow("user: a colour missing") << QStringLiteral("user") << withoutColour
                                            << QStringLiteral("[Frame] CaptionText: missing");
    // A null array makes skins() create a folder at the skin's path.
    QTest::newRow("user: a folder")
        << QStringLiteral("user") << QByteArray() << QStringLiteral("not a readable file");
    QTest::newRow("system: malformed")
        << QStringLiteral("system") << MalformedSkin << MalformedReason;
    // The module takes this one by itself, and would say nothing.
    QTest::newRow("beside: malformed")
        << QStringLiteral("beside") << MalformedSkin << MalformedReason;
}

void TestHost::skins()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // config and xdg match the XDG_CONFIG_HOME and XDG_CONFIG_DIRS given below; bin/skin sits
    // beside the copied program.
    const QString user = directory.filePath(QStringLiteral("config/jointrix/skin.ini"));
    const QString system = directory.filePath(QStringLiteral("xdg/jointrix/skin.ini"));
    const QString program = directory.filePath(QStringLiteral("bin/jointrix-host"));
    const QString beside = directory.filePath(QStringLiteral("bin/skin/skin.ini"));
    const QString option = directory.filePath(QStringLiteral("chosen.ini"));
    // The places in the order the host looks; a malformed skin in each configuration folder
    // after the place under test shows that the first place present wins.
    const QStringList order = {option, user, system, beside};
    const QString file = order[QStringList {QStringLiteral("option"), QStringLiteral("user"),
                                            QStringLiteral("system"), QStringLiteral("beside")}
                                   .indexOf(place)];
    // Traced: for option (index 0), i runs 1..2 and puts malformed skins at user and system; for
    // system or beside, nothing. The loop stops before beside, so beside holds a file only in its
    // own rows.
    for (qsizetype i = order.indexOf(file) + 1; i < order.size() - 1; ++i)
        QVERIFY(writeFile(order[i], MalformedSkin));
    // Null contents make a folder of that name, for the "not a readable file" row.
    QVERIFY(contents.isNull() ? QDir().mkpath(file) : writeFile(file, contents));

    QStringList arguments {QStringLiteral("--quit-after-show"), QStringLiteral("--screenshot"),
                           QStringLiteral("window.png")};
    if (file == option)
        arguments << QStringLiteral("--skin") << option;
    QString host = QStringLiteral(JOINTRIX_HOST);
    // The host is copied into bin so that skin/skin.ini sits beside the program being run.
    if (file == beside) {
        QVERIFY(QFile::copy(host, program));
        host = program;
        arguments << QStringLiteral("--module") << QStringLiteral(JOINTRIX_MODULE_PATH);
    }
    const Run run = runHost(
        arguments,
        headlessWith(
            {QStringLiteral("XDG_CONFIG_HOME=") + directory.filePath(QStringLiteral("config")),
             QStringLiteral("XDG_CONFIG_DIRS=") + directory.filePath(QStringLiteral("xdg"))}),
        directory.path(), Output::Read, host);
    QVERIFY(run.finished);
    // A skin it cannot use never fails the run; the host says so in one line.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.hostLines,
             reason.isEmpty() ? QStringList()
                              : QStringList {QStringLiteral("jointrix-host: cannot use the skin "
                                                            "%1: %2; the window keeps its plain "
                                                            "look")
                                                 .arg(file, reason)});
    // The frame's face, left of the inputs.
    const QImage picture(directory.filePath(QStringLiteral("window.png")));
    // (5, 300) lies in the frame's face: it matches the sample's colour exactly when the skin was
    // taken.
    QCOMPARE(picture.pixelColor(5, 300) == SampleFrameFace, reason.isEmpty());
}

void TestHost::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("paste"); // the line edit's Paste entry

    // The C locale leaves Qt's source text untranslated.
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("&Paste");
    QTest::newRow("Chinese") << QStringLiteral("zh_CN.UTF-8") << QStringLiteral("粘贴(&P)");
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Einf&ügen");
}

void TestHost::qtTextsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, paste);
    const Run run
        = runHost({QStringLiteral("--module"), QStringLiteral(JOINTRIX_PROBE_MODULE)},
                  headlessWith({QStringLiteral("-LANGUAGE"), QStringLiteral("-LC_MESSAGES"),
                                QStringLiteral("-LANG"), QStringLiteral("LC_ALL=") + locale}));
    QVERIFY(run.finished);
    // Only the exit code is not checked here; the probe shows nothing, and stdout is just its one
    // line.
    QCOMPARE(run.out, paste + QLatin1Char('\n'));
}

// The test process needs no GUI; each host runs as a child process.
QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
