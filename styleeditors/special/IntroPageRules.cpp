#include "IntroPageRules.h"

#include "CurrentFolder.h"
#include "ErrorWords.h"
#include "IntroPage.h"
#include "PictureProbe.h"
#include "UiTexts.h"

#include <QFile>

#include <cstdlib>

namespace IntroPageRules {

namespace {

constexpr int TextNoFile = 1126;
constexpr int TextLanguageMissing = 1127;
constexpr int TextOnlyCurrentLanguage = 1128;
constexpr int TextFlagMissing = 1129;

} // namespace

TimeJump JumpFromTime(qint16 time)
{
    return {time > 0, qBound(MinSeconds, std::abs(static_cast<int>(time)), MaxSeconds)};
}

qint16 TimeFromJump(const TimeJump &jump)
{
    const int seconds = qBound(MinSeconds, jump.seconds, MaxSeconds);
    return static_cast<qint16>(jump.enabled ? seconds : -seconds);
}

int ClampedSize(int size)
{
    return qBound(MinSize, size, MaxSize);
}

bool HeightApplies(const QString &fileName)
{
    return !IntroPage::IsPictureFile(fileName);
}

std::optional<QSize> PictureSize(const QString &fileName)
{
    if (fileName.isEmpty() || !IntroPage::IsPictureFile(fileName))
        return std::nullopt;
    // The size alone, from the header: the rest of the file is not read.
    QFile file(CurrentFolder::resolve(fileName));
    const PictureHeader header = PictureProbe::judgeFile(file);
    if (!header.accepted() || !header.size.isValid())
        return std::nullopt;
    return header.uprightSize();
}

std::optional<QString> Refusal(const Choices &choices)
{
    if (!choices.shown)
        return std::nullopt;
    if (choices.fileName.isEmpty())
        return GetResText(TextNoFile);
    // The highest language left out below a chosen one.
    for (int language = LanguageCount - 1; language >= 1; --language) {
        if (choices.languages[language] && !choices.languages[language - 1])
            return GetResText(TextLanguageMissing, QString::number(language));
    }
    if (choices.languages[0] && !choices.languages[1])
        return GetResText(TextOnlyCurrentLanguage);
    for (int language = 0; language < LanguageCount; ++language) {
        if (choices.languages[language] && choices.flagFiles[language].isEmpty())
            return GetResText(TextFlagMissing, QString::number(language + 1));
    }
    return std::nullopt;
}

std::optional<QString> PictureRefusal(const QString &fileName)
{
    if (!IntroPage::IsPictureFile(fileName))
        return std::nullopt;
    return ErrorWords::PictureRefusal(fileName);
}

std::optional<QString> FlagRefusal(const QString &fileName)
{
    return ErrorWords::PictureRefusal(fileName);
}

} // namespace IntroPageRules
