#pragma once

#include <spawn.h>

// What posix_spawn starts a program of ours with: every signal as a new
// program has it (none blocked, none ignored, whatever this process does
// with them), and, when asked, a process group of its own, so that every
// process it starts can be counted and ended together.
class SpawnAttributes
{
public:
    enum class Group { Ours, Own };

    explicit SpawnAttributes(Group group = Group::Ours);
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes &) = delete;
    SpawnAttributes &operator=(const SpawnAttributes &) = delete;

    [[nodiscard]] const posix_spawnattr_t *get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};
