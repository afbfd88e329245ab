/*
 * Holds the decisions behind the intro-page editor as functions without state. Messages are
 * returned, not shown, so the caller chooses when to tell the user. JumpFromTime and TimeFromJump
 * are a pair and must change together.
 */
#include "IntroPageRules.h"

#include "ErrorWords.h"
#include "IntroPage.h"
#include "PictureRoutines.h"
#include "UiTexts.h"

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
    // 45 gives {true, 45}, -45 gives {false, 45} and 900 gives {true, 600}.
    return {time > 0, qBound(MinSeconds, std::abs(static_cast<int>(time)), MaxSeconds)};
}

qint16 TimeFromJump(const TimeJump &jump)
{
    // Bounding first keeps the result off 0, so a stored 0 comes back as -1, which is still off.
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

std::optional<QString> Refusal(const Choices &choices)
{
    if (!choices.shown)
        return std::nullopt;
    if (choices.fileName.isEmpty())
        return GetResText(TextNoFile);
    // The highest language left out below a chosen one.
    for (int language = LanguageCount - 1; language >= 1; --language) {
        // With languages 1 and 4 ticked, index 3 lacks index 2, and the message names language 3.
        if (choices.languages[language] && !choices.languages[language - 1])
            return GetResText(TextLanguageMissing, QString::number(language));
    }
    // No gaps remain here, so language 1 stands alone.
    if (choices.languages[0] && !choices.languages[1])
        return GetResText(TextOnlyCurrentLanguage);
    for (int language = 0; language < LanguageCount; ++language) {
        if (choices.languages[language] && choices.flagFiles[language].isEmpty())
            return GetResText(TextFlagMissing, QString::number(language + 1));
    }
    return std::nullopt;
}

PictureCheck CheckPicture(const QString &fileName)
{
    if (fileName.isEmpty() || !IntroPage::IsPictureFile(fileName))
        return {};
    const PictureFileRead read = ReadPictureFile(fileName);
    PictureCheck check{ErrorWords::PictureRefusal(fileName, read.error), std::nullopt};
    // An unreadable picture leaves the size unset.
    if (read.size.isValid())
        check.size = read.size;
    return check;
}

std::optional<QString> FlagRefusal(const QString &fileName)
{
    return ErrorWords::PictureRefusal(fileName);
}

} // namespace IntroPageRules
