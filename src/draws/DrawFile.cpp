#include "DrawFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "draws/Dates.h"

namespace quintaro {

// ---------------------------------------------------------------------------
// The lock.

namespace {

struct HeldLock {
    int fd = -1;
    int depth = 0;
};

std::mutex& lockTableMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, HeldLock>& lockTable() {
    static std::map<std::string, HeldLock> t;
    return t;
}
double& defaultWaitSeconds() {
    static double s = 10.0;
    return s;
}

}  // namespace

double DrawFileLock::defaultWait() { return defaultWaitSeconds(); }
void DrawFileLock::setDefaultWait(double seconds) { defaultWaitSeconds() = seconds; }

DrawFileLock::DrawFileLock(const std::string& drawPath, double waitSeconds) : m_key(lockPath(drawPath)) {
    if (waitSeconds < 0) waitSeconds = defaultWait();
    {
        std::lock_guard g(lockTableMutex());
        auto it = lockTable().find(m_key);
        if (it != lockTable().end()) {
            ++it->second.depth;
            return;
        }
    }
    int fd = ::open(m_key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw FileError("Cannot open the lock file \"" + m_key + "\": " + std::strerror(errno));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            if (err != EWOULDBLOCK)
                throw FileError("Cannot lock \"" + m_key + "\": " + std::strerror(err));
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g", waitSeconds);
            throw DrawFileBusy("Die Datei der Ziehungen wird von einem anderen Programm geändert (Sperre \"" + m_key +
                               "\"); nach " + secs + " Sekunden Warten wurde nichts geschrieben.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard g(lockTableMutex());
    lockTable()[m_key] = HeldLock{fd, 1};
}

DrawFileLock::~DrawFileLock() {
    std::lock_guard g(lockTableMutex());
    auto it = lockTable().find(m_key);
    if (it == lockTable().end()) return;
    if (--it->second.depth > 0) return;
    ::close(it->second.fd);   // closing the descriptor releases the flock
    lockTable().erase(it);
}

// ---------------------------------------------------------------------------
// The file.

namespace DrawFile {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw FileError(what + " \"" + path + "\": " + std::strerror(err));
}

}  // namespace

// "quintaro.dat.damaged", or the first free "quintaro.dat.damaged.N": a
// copy kept at an earlier damage is never overwritten.
std::string damagedCopyName(const std::string& path) {
    const auto taken = [](const std::string& name) {
        struct stat st{};
        return ::lstat(name.c_str(), &st) == 0;
    };
    std::string name = path + ".damaged";
    for (int n = 1; taken(name); ++n) name = path + ".damaged." + std::to_string(n);
    return name;
}

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Keeps the bytes of a damaged file beside it before anything cuts them off.
std::string keepDamagedCopy(const std::string& path, const std::string& bytes) {
    const std::string copy = damagedCopyName(path);
    writeFileAtomically(copy, bytes);
    return copy;
}

}  // namespace

DrawFileContent parse(const std::string& bytes) {
    DrawFileContent c;
    const std::size_t n = bytes.size() / TZiehung::kSize;
    c.draws.reserve(n);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < n; ++i) c.draws.push_back(TZiehung::fromBytes(p + i * TZiehung::kSize));
    c.strayBytes = bytes.size() % TZiehung::kSize;
    return c;
}

Stamp stamp(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(st.st_mtim.tv_nsec)};
}

DrawFileContent read(const std::string& path) { return parse(readWholeFile(path)); }

std::string serialize(const std::vector<TZiehung>& draws) {
    std::string out;
    out.reserve(draws.size() * TZiehung::kSize);
    for (const auto& z : draws) {
        auto b = z.toBytes();
        out.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return out;
}

void createIfMissing(const std::string& path) {
    if (fileExists(path)) return;
    DrawFileLock lock(path);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fail("Cannot create", path, errno);
    ::close(fd);
    noteFileWritten();
}

void createFrom(const std::string& path, const std::string& bytes) {
    DrawFileLock lock(path);
    if (fileExists(path)) return;
    writeFileAtomically(path, bytes);
}

DrawWriteResult appendAll(const std::string& path, const std::vector<TZiehung>& draws) {
    DrawWriteResult r;
    DrawFileLock lock(path);
    Fd f;
    f.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (f.fd < 0) fail("Cannot open", path, errno);
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) fail("Cannot read", path, errno);
    if (!S_ISREG(st.st_mode)) fail("Cannot write", path, EINVAL);
    off_t end = st.st_size;
    const off_t stray = end % static_cast<off_t>(TZiehung::kSize);
    if (draws.empty()) return r;
    if (stray != 0) {
        // A partial record at the end: keep the damaged original, then continue
        // at the last whole-record boundary, which also repairs the file.
        r.damagedCopy = keepDamagedCopy(path, readWholeFile(path));
        end -= stray;
        noteFileWritten();
        if (::ftruncate(f.fd, end) != 0) fail("Cannot write", path, errno);
        r.strayBytes = static_cast<std::size_t>(stray);
    }
    const std::string bytes = serialize(draws);
    // Counted before the first byte: a reader between the write and the count
    // would otherwise keep what it read as current.
    noteFileWritten();
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(f.fd, bytes.data() + done, bytes.size() - done, end + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            // Undo a partial write: the file ends at a record boundary again.
            if (::ftruncate(f.fd, end) != 0) { /* nothing more we can do */ }
            fail("Cannot write", path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(f.fd) != 0 && errno != EINVAL) {
        const int err = errno;
        if (::ftruncate(f.fd, end) != 0) { /* nothing more we can do */ }
        fail("Cannot flush", path, err);
    }
    r.written = draws.size();
    return r;
}

DrawWriteResult append(const std::string& path, const TZiehung& z) { return appendAll(path, {z}); }

DrawWriteResult addNew(const std::string& path, const std::vector<TZiehung>& draws) {
    DrawFileLock lock(path);
    DrawFileContent c;
    if (fileExists(path)) c = read(path);
    std::set<double> stored;
    for (const auto& z : c.draws) stored.insert(wholeDay(z.Datum));
    std::vector<TZiehung> fresh;
    for (const auto& z : draws)
        if (!stored.count(wholeDay(z.Datum))) fresh.push_back(z);
    if (fresh.empty()) return {};

    const double newest = c.draws.empty() ? -1e300 : wholeDay(c.draws.back().Datum);
    bool allLater = true;
    for (const auto& z : fresh)
        if (!(wholeDay(z.Datum) > newest)) allLater = false;
    if (allLater) return appendAll(path, fresh);

    std::vector<TZiehung> out = c.draws;
    for (const auto& z : fresh) {
        const double d = wholeDay(z.Datum);
        auto at = std::find_if(out.begin(), out.end(), [&](const TZiehung& r) { return wholeDay(r.Datum) > d; });
        out.insert(at, z);
    }
    DrawWriteResult r = rewrite(path, out);
    r.written = fresh.size();
    return r;
}

DrawWriteResult rewrite(const std::string& path, const std::vector<TZiehung>& draws) {
    DrawWriteResult r;
    DrawFileLock lock(path);
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && st.st_size % static_cast<off_t>(TZiehung::kSize) != 0) {
        r.damagedCopy = keepDamagedCopy(path, readWholeFile(path));
        r.strayBytes = static_cast<std::size_t>(st.st_size % static_cast<off_t>(TZiehung::kSize));
    }
    writeFileAtomically(path, serialize(draws));
    r.written = draws.size();
    return r;
}

}  // namespace DrawFile

}  // namespace quintaro
