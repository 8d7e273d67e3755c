// A disk that fills up, made real: a small tmpfs mounted for the test where the test may mount one
// (root with the right to mount), otherwise a child process whose file size limit (RLIMIT_FSIZE)
// stops every write past a few bytes.
//
//   const std::string verdict = OnFullDisk([](const QString &folder, const std::function<void()> &fill) {
//       ... set up the old files in folder ...
//       fill();                    // from here on the disk is full
//       ... the write that must fail; compare ...
//       return std::string();      // or what went wrong
//   });
//   EXPECT_EQ(verdict, "");
//
// The scenario runs in this process on the tmpfs, or in a forked child (its verdict comes back
// through a pipe), so it reports through its result and never through gtest's assertions.
// TARNOVELLE_FULLDISK_RLIMIT=1 takes the file size limit even where a tmpfs could be mounted.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using FullDiskScenario = std::function<std::string(const QString &folder, const std::function<void()> &fill)>;

namespace fulldisk_detail {

inline void fillUp(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("filler"))).constData(),
                          O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

inline std::string inChild(const FullDiskScenario &scenario, const QString &folder)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of ending us
        const std::string verdict = scenario(folder, [] {
            struct rlimit limit
            {
                64, 64
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        const ssize_t ignored = ::write(pipeFds[1], verdict.data(), verdict.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string verdict;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        verdict.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the scenario's process ended abnormally";
    return verdict;
}

} // namespace fulldisk_detail

// True when this process may mount a tmpfs (checked once).
inline bool CanMountTmpfs()
{
    static const bool can = [] {
        if (qEnvironmentVariableIsSet("TARNOVELLE_FULLDISK_RLIMIT")) return false; // the other way, by hand
        QTemporaryDir probe;
        const QByteArray at = QFile::encodeName(probe.path());
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0) return false;
        ::umount2(at.constData(), MNT_DETACH);
        return true;
    }();
    return can;
}

// Runs the scenario on a disk that becomes full at fill(); `bytes` is the size of the tmpfs.
inline std::string OnFullDisk(const FullDiskScenario &scenario, qint64 bytes = 8 << 20)
{
    QTemporaryDir dir;
    if (!dir.isValid()) return "no temporary folder";
    if (!CanMountTmpfs()) return fulldisk_detail::inChild(scenario, dir.path());
    const QByteArray at = QFile::encodeName(dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, options.constData()) != 0)
        return fulldisk_detail::inChild(scenario, dir.path());
    const QString folder = dir.path();
    const std::string verdict = scenario(folder, [folder] { fulldisk_detail::fillUp(folder); });
    ::umount2(at.constData(), MNT_DETACH);
    return verdict;
}
