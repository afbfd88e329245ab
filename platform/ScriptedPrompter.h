#pragma once

#include "Prompter.h"

#include <QList>

// The tests' prompter: records every message and answers from a script,
// then with a default answer once the script runs out.
class ScriptedPrompter : public Prompter
{
public:
    explicit ScriptedPrompter(Answer fallback = Answer::Ok) : m_fallback(fallback) {}

    Answer ask(const Message &message) override;

    void script(std::initializer_list<Answer> answers) { m_script.append(answers); }
    const QList<Message> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); m_script.clear(); }

private:
    QList<Answer> m_script;
    QList<Message> m_shown;
    Answer m_fallback;
};
