#include "DrawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/AtomicFile.h"

namespace quintaro::DrawFile {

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
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("Cannot create \"" + path + "\": " + std::strerror(errno));
    ::close(fd);
}

void append(const std::string& path, const TZiehung& z) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("Cannot open \"" + path + "\": " + std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        throw FileError("Cannot read \"" + path + "\": " + std::strerror(err));
    }
    if (st.st_size % static_cast<off_t>(TZiehung::kSize) != 0) {
        ::close(fd);
        throw FileError("The draw file \"" + path +
                        "\" is damaged (its length is not a whole number of records); "
                        "no draw was added.");
    }
    auto b = z.toBytes();
    // pwrite at the record boundary: a short write is undone by truncating back.
    ssize_t n = ::pwrite(fd, b.data(), b.size(), st.st_size);
    if (n != static_cast<ssize_t>(b.size())) {
        int err = n < 0 ? errno : EIO;
        if (::ftruncate(fd, st.st_size) != 0) { /* nothing more we can do */ }
        ::close(fd);
        throw FileError("Cannot write \"" + path + "\": " + std::strerror(err));
    }
    ::fsync(fd);
    ::close(fd);
}

void rewrite(const std::string& path, const std::vector<TZiehung>& draws,
             const std::string& tempPath) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && st.st_size % static_cast<off_t>(TZiehung::kSize) != 0) {
        writeFileAtomically(path + ".damaged", readWholeFile(path));
    }
    writeFileAtomically(path, serialize(draws), tempPath);
}

}  // namespace quintaro::DrawFile
