#pragma once

#include "Opener.h"

#include <QList>
#include <QUrl>

// The tests' opener: records every URL it is asked to open and answers
// with a set outcome (started, unless told otherwise).
class RecordingOpener : public Opener
{
public:
    enum class Outcome { Started, Fails };
    explicit RecordingOpener(Outcome outcome = Outcome::Started) : m_outcome(outcome) {}

    bool open(const QUrl &url) override
    {
        m_opened.append(url);
        return m_outcome == Outcome::Started;
    }
    const QList<QUrl> &opened() const { return m_opened; }

private:
    Outcome m_outcome;
    QList<QUrl> m_opened;
};
