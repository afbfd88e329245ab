#include "MeasuringNamespace.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool s_entered = false;

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// The user and the group keep their ids inside: files keep their owners.
bool mapIds(uid_t user, gid_t group)
{
    return writeFile("/proc/self/setgroups", "deny")
           && writeFile("/proc/self/uid_map", QByteArray::number(user) + ' ' + QByteArray::number(user) + " 1")
           && writeFile("/proc/self/gid_map", QByteArray::number(group) + ' ' + QByteArray::number(group) + " 1");
}

// The namespace's own network starts with its loopback down.
bool loopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

bool privateFolderMounted()
{
    // Mounts made here stay here, and the system's reach no process here.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("lumbra-measurer", MeasuringNamespace::PrivateFolder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0700")
                  == 0;
}

QString systemSetting()
{
    return QStringLiteral("il sistema non permette al processo di misura un namespace utente con una rete sua "
                          "(le impostazioni del kernel kernel.unprivileged_userns_clone=1 e "
                          "user.max_user_namespaces maggiore di 0 lo permettono)");
}

} // namespace

namespace MeasuringNamespace {

void enter()
{
    // A test of what the process does where the system allows no namespace
    // says so: LUMBRA_MEASURING_NAMESPACE=off.
    if (s_entered || qgetenv("LUMBRA_MEASURING_NAMESPACE") == "off")
        return;
    const uid_t user = geteuid();
    const gid_t group = getegid();
    s_entered = ::unshare(CLONE_NEWUSER) == 0 && mapIds(user, group) && ::unshare(CLONE_NEWNS | CLONE_NEWNET) == 0
                && loopbackUp() && privateFolderMounted();
}

bool entered()
{
    return s_entered;
}

QString refusal()
{
    return s_entered ? QString() : systemSetting();
}

} // namespace MeasuringNamespace
