#pragma once

#include "Prompter.h"

#include <memory>

class QMessageBox;
class QWidget;

// The program's prompter: standard message boxes with the program's title.
class MessageBoxPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override;

    // The box ask() shows for message, over parent: its icon, text, buttons
    // and title (the program's when the message names none).
    static std::unique_ptr<QMessageBox> MessageBox(const Message &message, QWidget *parent);
};
