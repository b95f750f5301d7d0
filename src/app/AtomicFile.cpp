#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <atomic>
#include <ctime>
#include <cstdio>
#include <cstring>

namespace quintaro {

namespace {
[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

constexpr std::string_view kTempMark = ".qtmp-";

std::string temporaryName(const std::string& target) {
    unsigned int r = 0;
    if (::getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
        static unsigned int counter = 0;
        r = static_cast<unsigned int>(::time(nullptr)) * 2654435761u + ++counter;
    }
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, "%d-%08x", static_cast<int>(::getpid()), r);
    return target + std::string(kTempMark) + suffix;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a rename durable; file systems that cannot sync a folder say EINVAL.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id of a temporary name, or -1 when the name is not one.
long temporaryOwner(const std::string& name) {
    const std::size_t at = name.rfind(kTempMark);
    if (at == std::string::npos || at == 0) return -1;
    const std::string rest = name.substr(at + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 10 || rest.size() != dash + 9) return -1;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    for (std::size_t i = dash + 1; i < rest.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i])) || std::isupper(static_cast<unsigned char>(rest[i])))
            return -1;
    return pid > 0 ? pid : -1;
}
}  // namespace

void writeFileAtomically(const std::string& target, std::string_view data, unsigned mode, bool forceMode) {
    struct stat old{};
    const bool replacing = !forceMode && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t perms = replacing ? (old.st_mode & 07777) : static_cast<mode_t>(mode);
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = temporaryName(target);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perms);
        if (fd < 0 && errno != EEXIST) fail("Cannot create", tmp, errno);
    }
    if (fd < 0) fail("Cannot create", tmp, EEXIST);
    // The umask may have narrowed the bits at creation.
    if (::fchmod(fd, perms) != 0) { /* keep what the umask allowed */ }
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail("Cannot write", tmp, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        fail("Cannot flush", tmp, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("Cannot close", tmp, err);
    }
    noteFileWritten();
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("Cannot replace", target, err);
    }
    syncFolder(folderOf(target));
}

namespace {
std::atomic<std::uint64_t> g_writeGeneration{0};
}

std::uint64_t fileWriteGeneration() { return g_writeGeneration.load(std::memory_order_acquire); }
void noteFileWritten() { g_writeGeneration.fetch_add(1, std::memory_order_acq_rel); }

bool isOwnTemporaryName(const std::string& fileName) { return temporaryOwner(fileName) > 0; }

int removeStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    int removed = 0;
    const std::string prefix = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const long pid = temporaryOwner(name);
        if (pid <= 0) continue;
        // A process that still runs may be about to rename it.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st{};
        const std::string path = prefix + name;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

std::string readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("Cannot open", path, errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        fail("Cannot read", path, err ? err : EINVAL);
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail("Cannot read", path, err);
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

bool fileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace quintaro
