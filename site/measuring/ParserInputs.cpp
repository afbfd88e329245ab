/*
 * Keeps a per-thread pointer to the current listener; each Listening saves the one before it and
 * restores it, so they must end in reverse order.
 */
#include "ParserInputs.h"

#include <utility>

namespace {

thread_local const ParserInputs::Listener *listener = nullptr;

} // namespace

ParserInputs::Listening::Listening(Listener heard)
    : m_listener(std::move(heard))
    , m_before(listener)
{
    listener = &m_listener;
}

ParserInputs::Listening::~Listening()
{
    listener = m_before;
}

void ParserInputs::handed(QByteArrayView html)
{
    if (listener)
        (*listener)(html);
}
