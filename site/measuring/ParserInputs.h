#pragma once

#include <QByteArrayView>

#include <functional>

// The texts this thread hands the HTML parser (gumbo): a typed text's own
// parse, the measuring page's.  A test or a benchmark that listens hears
// each, and judges the parser's work by what it was given, which a clock
// on a shared machine cannot tell apart from what other programs do.
// Nobody listens otherwise: handing a text then costs a look at a pointer.
class ParserInputs
{
public:
    using Listener = std::function<void(QByteArrayView html)>;

    // Hears every text this thread hands the parser while it lives, in
    // place of any listener before it.
    class Listening
    {
    public:
        explicit Listening(Listener listener);
        ~Listening();
        Listening(const Listening &) = delete;
        Listening &operator=(const Listening &) = delete;

    private:
        Listener m_listener;
        const Listener *m_before;
    };

    // html is handed to the parser.
    static void handed(QByteArrayView html);
};
