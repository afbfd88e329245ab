#pragma once

#include <QString>

// What the installer's engine tells the person or asks them while it works.
// The engine shows no window itself: the program answers through this
// (vkdSetup with its message boxes).
class SetupQuestions
{
public:
    enum class Notice { Information, Warning, Critical };
    enum class FaultAnswer { Abort, Retry, Ignore };
    enum class Choice { YesNo, OkCancel };

    virtual ~SetupQuestions() = default;

    // A message the person acknowledges.
    virtual void tell(Notice notice, const QString &message) = 0;
    // A step that failed: end the installer, try the step again or skip it.
    virtual FaultAnswer askAfterFault(const QString &message) = 0;
    // A step that failed and can only be tried again or given up: true to try again.
    virtual bool askRetry(const QString &message) = 0;
    // A question answered with Yes or No, or with OK or Cancel: true for Yes or OK.
    virtual bool confirm(const QString &question, Choice choice) = 0;
};
