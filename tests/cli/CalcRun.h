#pragma once

// jointrix-calc run as a script runs it: its exit status and its two outputs, with the
// standard output a pipe, a full device, closed, or a pipe whose reader is gone.

#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

// What the program's standard output is connected to.
enum class Stdout : quint8 { Pipe, Full, Closed, BrokenPipe };

struct Run
{
    int exitCode = -1; // -1 also when the program was killed by a signal
    QString out;
    QString err;
};

inline Run runCalc(const QStringList &arguments,
                   const QProcessEnvironment &environment
                   = QProcessEnvironment::systemEnvironment(),
                   Stdout stdoutKind = Stdout::Pipe)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    int brokenPipe[2] = {-1, -1};
    switch (stdoutKind) {
    case Stdout::Pipe:
        break;
    case Stdout::Full:
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        break;
    case Stdout::Closed:
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        break;
    case Stdout::BrokenPipe:
        // A pipe whose reader is gone before the program writes; QProcess gives the child the
        // default SIGPIPE action.
        if (::pipe2(brokenPipe, O_CLOEXEC) != 0)
            return {};
        ::close(brokenPipe[0]);
        process.setChildProcessModifier([fd = brokenPipe[1]] { ::dup2(fd, STDOUT_FILENO); });
        break;
    }
    process.start(QStringLiteral(JOINTRIX_CALC_PATH), arguments);
    const bool finished = process.waitForFinished(30000);
    if (brokenPipe[1] >= 0)
        ::close(brokenPipe[1]);
    Run run;
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QString report(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

inline const QString HelpPointer
    = QStringLiteral("Try 'jointrix-calc --help' for more information.");

Q_DECLARE_METATYPE(Stdout)
