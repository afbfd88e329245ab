#pragma once

#include "Opener.h"

#include <QList>
#include <QUrl>

// The tests' opener: records every URL it is asked to open and answers
// with a set outcome (started, unless told otherwise).  FailsLater starts,
// then reports the failure at once, as the desktop's launcher does when it
// finds no program for the target.
class RecordingOpener : public Opener
{
public:
    enum class Outcome { Started, Fails, FailsLater };
    explicit RecordingOpener(Outcome outcome = Outcome::Started) : m_outcome(outcome) {}

    bool open(const QUrl &url, LateFailure lateFailure = {}) override
    {
        m_opened.append(url);
        if (m_outcome == Outcome::FailsLater && lateFailure)
            lateFailure();
        return m_outcome != Outcome::Fails;
    }
    const QList<QUrl> &opened() const { return m_opened; }

private:
    Outcome m_outcome;
    QList<QUrl> m_opened;
};
