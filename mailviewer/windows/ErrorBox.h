#pragma once

#include <QString>
#include <functional>

// The viewer's error box, and the guard that every event handler of its
// windows runs its work in.  Qt cannot carry an exception through its event
// loop (the program would end), so what a command throws is shown here
// instead, as the viewer shows every failure.
namespace ErrorBox {

// The box: the message with a full stop, the error icon, the program's name
// as its title.
void Show(const QString &message);

// Runs command under the hourglass.  Once the cursor is back, afterwards
// runs (also when the command failed), then what the command threw is shown
// in the box.  True when the command ran through.
bool Run(const std::function<void()> &command, const std::function<void()> &afterwards = {});

} // namespace ErrorBox
