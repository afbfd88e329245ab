#pragma once

#include "FormFieldItem.h"

#include <QString>
#include <optional>

// The checks of the form editor and of its field dialog, without their
// windows: which warning comes first and which box then takes the focus.
namespace FormChecks {

inline constexpr int NoRecipientText = 1124;
inline constexpr int BadAddressText = 1005;
inline constexpr int NoConditionsText = 1120;
inline constexpr int NoConditionsTitleText = 1121;
inline constexpr int NoCaptionText = 1123;
inline constexpr int NoAnswersText = 1122;

// What the settings of a form may not be left as, in the order they are
// looked at: no recipient (compared as typed, untrimmed); a recipient that
// is not one plain address (IsValidEmail, and nothing a mail header could
// be made to carry more with: FormObject::IsValidMailTo); conditions to
// accept but blank; a title for them that is blank.
struct SettingsProblem
{
    enum class Box { MailTo, Accept, AcceptTitle };
    int text = 0;
    Box box = Box::MailTo;
    bool operator==(const SettingsProblem &) const = default;
};
struct Settings
{
    QString mailTo;
    bool acceptEnable = false;
    QString accept;
    QString acceptTitle;
};
std::optional<SettingsProblem> CheckSettings(const Settings &settings);

// A field may not be confirmed without a caption (blank after trimming), nor
// as a list or choice without an answer.
struct FieldProblem
{
    enum class Box { Description, Answers };
    int text = 0;
    Box box = Box::Description;
    bool operator==(const FieldProblem &) const = default;
};
std::optional<FieldProblem> CheckField(const QString &description, int type, int answerCount);

// The buttons of the answer list for the selected entry (none: -1):
// "Rinomina" and "Rimuovi" on any entry, "Sposta su" not on the first,
// "Sposta giù" not on the last.
struct AnswerButtons
{
    bool rename = false;
    bool remove = false;
    bool up = false;
    bool down = false;
    bool operator==(const AnswerButtons &) const = default;
};
AnswerButtons AnswerButtonsFor(int selected, int count);

// Whether a kind lists answers (a list or a choice) rather than taking text.
inline bool HasAnswers(int type)
{
    return type == FormFieldList || type == FormFieldMultipleChoice || type == FormFieldSingleChoice;
}
// Whether the required box may be ticked for a kind: not for a multiple
// choice, which is never checked.
inline bool CanBeRequired(int type)
{
    return type != FormFieldMultipleChoice;
}

} // namespace FormChecks
