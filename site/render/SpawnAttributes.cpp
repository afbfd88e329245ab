/*
 * Fills the posix_spawn attributes on construction and destroys them at the end, so the object
 * must live until the spawn call has returned.
 */
#include "SpawnAttributes.h"

#include <csignal>

SpawnAttributes::SpawnAttributes(Group group)
{
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    // Without its flag, posix_spawn ignores the attribute set above.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (group == Group::Own) {
        // Group 0 stands for the child's own process id.
        posix_spawnattr_setpgroup(&m_attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&m_attributes, flags);
}

SpawnAttributes::~SpawnAttributes()
{
    posix_spawnattr_destroy(&m_attributes);
}
