/*
 * Checks routines that describe the machine by asking the kernel and the system files for the same
 * facts. Memory comes from /proc/meminfo, version numbers from uname(), the system name from
 * /etc/os-release and the host name from gethostname(), so these comparisons hold on different
 * computers. The timer test relies on a real pause.
 */
#include "SystemRoutines.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

QString procText(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(SystemRoutines, TotalPhysMemoryIsTheKernelsTotalInBytes)
{
    // Without MultilineOption ^ would match only at the start of the text. The kB here are units
    // of 1024 bytes.
    const QRegularExpression memTotal(QStringLiteral("^MemTotal:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = memTotal.match(procText("/proc/meminfo"));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(TotalPhysMemory(), match.captured(1).toULongLong() * 1024);
}

TEST(SystemRoutines, VersionNumbersAreTheKernelsAndTheNameTheDistributions)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const QString release = QString::fromLatin1(names.release);
    // A release such as 6.1.0-18-amd64 starts with 6.1.0; the rest is not compared.
    const QString numbers = QStringLiteral("%1.%2.%3").arg(OSMajorVersion()).arg(OSMinorVersion()).arg(OSBuildNumber());
    EXPECT_TRUE(release.startsWith(numbers)) << release.toStdString();
    EXPECT_GT(OSMajorVersion(), 0);

    const QRegularExpression pretty(QStringLiteral("^PRETTY_NAME=\"?([^\"\\n]*)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pretty.match(procText("/etc/os-release"));
    if (match.hasMatch()) {
        EXPECT_EQ(OSName(), match.captured(1));
    }
    EXPECT_EQ(ServicePack(), "");
}

TEST(SystemRoutines, MachineNameIsTheHostNameInUpperCase)
{
    // The last byte is held back so that a cut name still ends in a zero.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetMachineName(), QString::fromLocal8Bit(host));
    EXPECT_EQ(MachineName(), QString::fromLocal8Bit(host).toUpper());
}

TEST(SystemRoutines, TheTimerCountsFromTheLastStart)
{
    StartTimer();
    QThread::msleep(30);
    const double first = ElapsedTime();
    EXPECT_GE(first, 30.0);
    StartTimer();
    EXPECT_LT(ElapsedTime(), first) << "a new start counts again from 0";

    const quint64 before = TickCount();
    EXPECT_GE(TickCount(), before);
}
