#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs an outside program to the end and hands back what it said, so that a
// test can take a real engine (PHP, Python, iconv...) as the reference.  The
// waits are bounded: a hung program fails its test instead of the whole run.
// Header only: tests of any library include it without linking more.
namespace ProcessRunner {

struct Outcome
{
    bool started = false;
    bool finished = false;
    // -1 when the program did not start, did not finish or crashed.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool succeeded() const { return finished && exitCode == 0; }
};

// Full path of an installed program: the system's own in /usr/bin (where
// Debian puts python3, php and node), else the first found on PATH; "" when
// it is missing.  A version manager's shim early on PATH would start
// another interpreter, without the system's modules and far slower.
inline QString tool(const QString &name)
{
    const QString packaged = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    return packaged.isEmpty() ? QStandardPaths::findExecutable(name) : packaged;
}

// Only a hang: how long a program may run by default, ten times the slowest
// run to its end on a busy machine: ImageMagick's convert took 318 s beside
// stress-ng --cpu 48 on six cores (load 82-152; 91 s at load 70-85, Debian's
// python3 59 s and 12 s).
constexpr int HangMs = 3180000;

// Runs program with arguments, feeds it input on its standard input (closed
// after, so that a filter sees its end) and waits at most timeoutMs; the
// program gets environment, or this program's own when it is empty.
inline Outcome run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                   int timeoutMs = HangMs, const QProcessEnvironment &environment = {})
{
    Outcome outcome;
    QProcess process;
    // A bare name is the system's program, as tool() finds it.
    const QString path = program.contains(QLatin1Char('/')) || tool(program).isEmpty() ? program : tool(program);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(path, arguments);
    outcome.started = process.waitForStarted(20000);
    if (!outcome.started)
        return outcome;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    outcome.finished = process.waitForFinished(timeoutMs);
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (outcome.finished && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

} // namespace ProcessRunner
