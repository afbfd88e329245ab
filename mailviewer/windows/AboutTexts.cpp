/*
 * Turns facts about the program, the processor and the system into the finished lines of an about
 * box. OfThisProgram gathers the facts into an Inputs; From formats them with one of two language
 * tables. Where the version record, the processor's name or the caller's comment is missing, From
 * puts a substitute in its place.
 */
#include "AboutTexts.h"

#include "CPU.h"
#include "SystemRoutines.h"
#include "ViewerFormats.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

constexpr quint64 BytesPerKilobyte = 1024;

// Both tables below are filled by position, so a new field must go into each at the same place.
// The texts are UTF-8 and must be read with fromUtf8, as the Czech ones go beyond ASCII.
struct LanguageTexts
{
    const char *version;        // %1.%2.%3
    const char *noVersion;      // the program carries no version record
    const char *memory;         // %1 KB
    const char *notice;
    const char *unknownVendor;  // neither a name nor a known vendor
};

const LanguageTexts English = {
    "Version %1.%2.%3",
    "Version information not available",
    "Memory: %1 KB",
    "This program is freeware. It only reads message databases and never changes them; "
    "use it at your own risk.",
    "Unknown",
};

const LanguageTexts Czech = {
    "Verze %1.%2.%3",
    "Informace o verzi nejsou k dispozici",
    "Paměť: %1 KB",
    "Tento program je freeware. Databáze zpráv pouze čte a nikdy je nemění; "
    "používáte jej na vlastní nebezpečí.",
    "Neznámý",
};

QString cpuLine(const AboutTexts::Processor &processor, const LanguageTexts &texts)
{
    if (!processor.NameString.trimmed().isEmpty()) {
        // Processors pad their name to a fixed length: the padding after it
        // goes, the blanks some put before it stay.
        QString name = processor.NameString;
        // isSpace() is false for a null character, hence the second test.
        while (!name.isEmpty() && (name.back().isSpace() || name.back().isNull()))
            name.chop(1);
        return QStringLiteral("CPU: %1 - %2 Mhz").arg(name).arg(processor.Frequency);
    }
    // Without a name string the line is put together from vendor and model: no vendor, "X5" and
    // 800 give "CPU: Unknown X5 - 800 Mhz" in English.
    QString vendor = CPU::VendorShortName(processor.VendorIndex);
    if (vendor.isEmpty())
        vendor = QString::fromUtf8(texts.unknownVendor);
    return QStringLiteral("CPU: %1 %2 - %3 Mhz").arg(vendor, processor.FriendlyName).arg(processor.Frequency);
}

} // namespace

AboutTexts AboutTexts::From(const Inputs &inputs)
{
    const LanguageTexts &texts = inputs.language == Language::Czech ? Czech : English;
    AboutTexts about;
    if (inputs.version) {
        const VersionInfo &info = *inputs.version;
        about.product = info.ProductName;
        // A description that merely repeats the product name, whatever its case, is dropped, since
        // the header already shows that name; the company then stands alone.
        about.description = info.ProductName.compare(info.Description, Qt::CaseInsensitive) != 0
                                ? QStringLiteral("%1 %2").arg(info.CompanyName, info.Description)
                                : info.CompanyName;
        about.copyright = info.Copyright;
        about.version = QString::fromUtf8(texts.version).arg(info.Major).arg(info.Minor).arg(info.Release);
        if (!info.Comments.isEmpty())
            about.version += QStringLiteral(" - ") + info.Comments;
    } else {
        about.product = QCoreApplication::applicationName();
        about.version = QString::fromUtf8(texts.noVersion);
    }
    about.cpu = cpuLine(inputs.processor, texts);
    about.os = QStringLiteral("OS: ") + inputs.osName;
    QLocale locale = QLocale::system();
    // Clearing the flag forces digit grouping even if the system locale leaves it out. 8589934592
    // bytes become 8388608 KB, shown as 8,388,608 where the comma groups; the division drops any
    // remainder.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    about.memory = QString::fromUtf8(texts.memory).arg(locale.toString(inputs.totalPhysMemory / BytesPerKilobyte));
    about.comment = inputs.comment.isEmpty() ? QString::fromUtf8(texts.notice) : inputs.comment;
    return about;
}

AboutTexts::Inputs AboutTexts::OfThisProgram(Language language, const QString &comment)
{
    Inputs inputs;
    inputs.version = GetFileVerInfo(QCoreApplication::applicationFilePath());
    CPU cpu;
    cpu.GetInfo(CPU::CacheInfo::Include, CPU::FeatureInfo::Include);
    // Filled by position, so the order must follow the fields of Processor; the values are read
    // after GetInfo has run.
    inputs.processor = {cpu.NameString, cpu.VendorIndex, cpu.FriendlyName, cpu.Frequency};
    inputs.osName = OSName();
    inputs.totalPhysMemory = TotalPhysMemory();
    inputs.language = language;
    inputs.comment = comment;
    return inputs;
}
