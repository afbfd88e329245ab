/*
 * Answers the provider's questions from the running machine: by processor instructions on x86
 * builds, by system and Qt calls for the rest. LUMBRA_X86, fixed when the program is compiled,
 * both tells whether the instructions exist and selects the code that uses them; elsewhere their
 * answers are zeros. The object holds no state, so its methods need no order of calls.
 */
#include "HardwareCPUID.h"

#include "Numeric.h"

#include <QFile>
#include <QMap>
#include <QThread>
#include <ctime>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
// Defined as 1 or 0 in both branches because HasCPUID and HasTimeStampCounter return it as a
// value.
#define LUMBRA_X86 1
#else
#define LUMBRA_X86 0
#endif

namespace {

constexpr quint64 NanosecondsPerSecond = 1000000000;
constexpr quint64 NanosecondsPerTick = 100;

} // namespace

bool HardwareCPUID::HasCPUID() const
{
    return LUMBRA_X86;
}

CPUIDRegisters HardwareCPUID::Query(quint32 leaf)
{
    CPUIDRegisters answer;
#if LUMBRA_X86
    // The sub-leaf 0 for the leaves that have sub-leaves.
    __cpuid_count(leaf, 0, answer.EAX, answer.EBX, answer.ECX, answer.EDX);
#else
    Q_UNUSED(leaf);
#endif
    return answer;
}

int HardwareCPUID::ProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; at least one processor is running, so the count never falls
    // below 1.
    return count > 0 ? int(count) : 1;
}

ProcessorKey HardwareCPUID::ProcessorKeyFrom(const QByteArray &cpuinfo)
{
    // The first block, up to the first blank line: "name<TAB>: value" lines.
    QMap<QString, QString> fields;
    for (const QByteArray &line : cpuinfo.split('\n')) {
        if (line.trimmed().isEmpty()) {
            // Blank lines before the first field are passed over, and the next one ends the block.
            // Without the break, the insert below would replace the first processor's values with
            // those of later ones.
            if (!fields.isEmpty())
                break;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // The split is at the first colon, so a value may contain more of them.
        if (colon > 0) {
            fields.insert(QString::fromUtf8(line.left(colon)).trimmed(),
                          QString::fromUtf8(line.mid(colon + 1)).trimmed());
        }
    }
    const auto field = [&fields](const char *name) -> std::optional<QString> {
        const auto it = fields.constFind(QString::fromLatin1(name));
        return it == fields.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };

    ProcessorKey key;
    key.VendorIdentifier = field("vendor_id");
    key.ProcessorNameString = field("model name");
    const auto family = field("cpu family");
    const auto model = field("model");
    const auto stepping = field("stepping");
    // The identifier is set only when all three parts are present.
    if (family && model && stepping)
        key.Identifier = QStringLiteral("x86 Family %1 Model %2 Stepping %3").arg(*family, *model, *stepping);
    if (const auto mhz = field("cpu MHz")) {
        bool ok = false;
        const double value = mhz->toDouble(&ok);
        // A text that is not a number leaves MHz unset rather than 0.
        if (ok)
            key.MHz = qint32(Numeric::roundHalfEven(value));
    }
    return key;
}

std::optional<ProcessorKey> HardwareCPUID::ReadProcessorKey()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ProcessorKeyFrom(file.readAll());
}

bool HardwareCPUID::HasTimeStampCounter() const
{
    return LUMBRA_X86;
}

quint64 HardwareCPUID::TimeStampCounter()
{
#if LUMBRA_X86
    return __rdtsc();
#else
    return 0;
#endif
}

quint64 HardwareCPUID::PerformanceCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    // 2 s and 350 ns give 20000003 ticks; the remaining 50 ns are dropped.
    return (quint64(now.tv_sec) * NanosecondsPerSecond + quint64(now.tv_nsec)) / NanosecondsPerTick;
}

quint64 HardwareCPUID::PerformanceFrequency()
{
    return NanosecondsPerSecond / NanosecondsPerTick;
}

void HardwareCPUID::Sleep(int milliseconds)
{
    QThread::msleep(milliseconds);
}

HardwareCPUID &HardwareCPUID::instance()
{
    // Built at the first call and kept until the program ends, so the reference stays valid for
    // its callers.
    static HardwareCPUID provider;
    return provider;
}
