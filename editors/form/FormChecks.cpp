/*
 * Decides from plain values, with no widget involved, which warning the form editor or the field
 * dialog has to show. Each check returns at the first problem, so the order of the tests sets
 * which warning wins, and an empty optional means nothing was found.
 */
#include "FormChecks.h"

#include "FormObject.h"
#include "StringRoutines.h"

namespace FormChecks {

std::optional<SettingsProblem> CheckSettings(const Settings &settings)
{
    using Box = SettingsProblem::Box;
    if (settings.mailTo.isEmpty())
        return SettingsProblem{NoRecipientText, Box::MailTo};
    if (!IsValidEmail(settings.mailTo) || !FormObject::IsValidMailTo(settings.mailTo))
        return SettingsProblem{BadAddressText, Box::MailTo};
    if (!settings.acceptEnable)
        return std::nullopt;
    if (settings.accept.trimmed().isEmpty())
        return SettingsProblem{NoConditionsText, Box::Accept};
    if (settings.acceptTitle.trimmed().isEmpty())
        return SettingsProblem{NoConditionsTitleText, Box::AcceptTitle};
    return std::nullopt;
}

std::optional<FieldProblem> CheckField(const QString &description, int type, int answerCount)
{
    using Box = FieldProblem::Box;
    if (description.trimmed().isEmpty())
        return FieldProblem{NoCaptionText, Box::Description};
    if (HasAnswers(type) && answerCount == 0)
        return FieldProblem{NoAnswersText, Box::Answers};
    return std::nullopt;
}

AnswerButtons AnswerButtonsFor(int selected, int count)
{
    if (selected < 0 || selected >= count)
        return {};
    // With three entries, 0 allows only down and 2 only up; a single entry allows neither.
    return {true, true, selected > 0, selected + 1 < count};
}

} // namespace FormChecks
