#pragma once

#include "Prompter.h"

// The program's prompter: standard message boxes with the program's title.
class MessageBoxPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override;
};
