#pragma once

#include "SetupQuestions.h"

// The installer's questions as message boxes, through the current prompter:
// warnings for what failed, a question mark for what is asked.
class PromptedSetupQuestions : public SetupQuestions
{
public:
    void tell(Notice notice, const QString &message) override;
    FaultAnswer askAfterFault(const QString &message) override;
    bool askRetry(const QString &message) override;
    bool confirm(const QString &question, Choice choice) override;
};
