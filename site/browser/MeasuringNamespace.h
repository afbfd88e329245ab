#pragma once

#include <QString>

// The measuring process and the browsers it starts live apart from the rest
// of the system, in a user namespace of their own that holds:
// - a network of their own, the loopback alone: the port on which Firefox
//   listens for its driver is reachable by no other process, and nothing
//   they load can leave the machine;
// - a folder of their own in memory, PrivateFolder (a tmpfs where the rest
//   of the system has /dev/shm), which holds the browsers' profiles and
//   goes with the last of these processes, however they end.
// The namespace is entered as the process starts, while it runs one thread;
// where the system allows none, the process goes on without it.
namespace MeasuringNamespace {

// Enters the namespace, but where LUMBRA_MEASURING_NAMESPACE is "off" (for
// a test); a second call changes nothing.
void enter();

// Whether the process runs in it.
[[nodiscard]] bool entered();

// Why it does not, for a person to be told which system setting gives it;
// empty when it does.
[[nodiscard]] QString refusal();

// The folder in memory that goes with the namespace.
inline constexpr char PrivateFolder[] = "/dev/shm";

} // namespace MeasuringNamespace
