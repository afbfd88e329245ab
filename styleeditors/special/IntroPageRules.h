#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The rules of the intro-page editor, without its widgets: the ranges of its
// numbers, the signed jump time, when the height applies, and what Ok
// refuses.
namespace IntroPageRules {

inline constexpr int LanguageCount = 4;
inline constexpr int MinSize = 1;
inline constexpr int MaxSize = 1280;
inline constexpr int MinSeconds = 1;
inline constexpr int MaxSeconds = 600;

// The jump to the home page as the editor shows it: a tick and a number of
// seconds that stays whether the jump is on or off.
struct TimeJump
{
    bool enabled = false;
    int seconds = MinSeconds;

    bool operator==(const TimeJump &) const = default;
};
// The stored time, positive when the jump is on and negative when off (0 is
// off), with the seconds held to 1..600.
TimeJump JumpFromTime(qint16 time);
qint16 TimeFromJump(const TimeJump &jump);

// A stored width or height held to 1..1280.
int ClampedSize(int size);

// Whether the height plays a part for the file: not for a picture, which
// keeps its own proportions.
bool HeightApplies(const QString &fileName);

// What the editor holds when Ok is pressed.
struct Choices
{
    bool shown = false; // "Visualizza pagina Intro del sito"
    QString fileName;
    std::array<bool, LanguageCount> languages{};
    std::array<QString, LanguageCount> flagFiles;
};
// The message Ok must show, the first check that fails; nothing when the
// choices may be stored.  Without an intro page nothing is checked.
std::optional<QString> Refusal(const Choices &choices);

// What the editor keeps of the file the page shows, read once: the message
// it gets when it is a picture that cannot be read, and the size, upright,
// of the picture the page would show.  Neither for another kind of file (a
// movie, a video), which the page does not read.
struct PictureCheck
{
    std::optional<QString> refusal;
    std::optional<QSize> size;
};
PictureCheck CheckPicture(const QString &fileName);
// The message a flag's picture gets when it cannot be read; nothing for a
// readable picture.  A flag is always a picture the page shows, whatever
// its name.
std::optional<QString> FlagRefusal(const QString &fileName);

} // namespace IntroPageRules
