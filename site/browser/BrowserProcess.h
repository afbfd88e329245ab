#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <utility>
#include <vector>

// A browser the measuring process drives: started in a process group of its
// own, so that every process it starts can be counted and ended together,
// and ended with the measuring process however that ends (the system kills
// its first process when its parent dies, and the measuring process's guard,
// MeasuringGuard, the rest of its group), so that no browser outlives the
// process that drives it.
class BrowserProcess
{
public:
    // A descriptor of ours the browser gets under another number.
    using Handed = std::pair<int, int>;
    static constexpr size_t MostHanded = 8;

    BrowserProcess() = default;
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess &) = delete;
    BrowserProcess &operator=(const BrowserProcess &) = delete;

    // Starts program with arguments, the descriptors handed and the
    // environment given; its standard input and output go nowhere, its
    // errors to errors when that is a descriptor (else nowhere).  False
    // when it cannot be started.
    [[nodiscard]] bool start(const QString &program, const QStringList &arguments, const std::vector<Handed> &handed,
                             const QProcessEnvironment &environment, int errors = -1);
    // Ends every process of the group and reaps the browser.
    void stop();
    [[nodiscard]] bool started() const { return m_pid != 0; }
    // The process group: the browser's id, 0 while none runs.
    [[nodiscard]] pid_t group() const { return m_pid; }
    // Whether the browser itself has ended (reaped, or a zombie) or is
    // ending (its first thread has).
    [[nodiscard]] bool ended() const;

private:
    pid_t m_pid = 0;
};
