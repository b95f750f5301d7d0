#include "app/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#ifndef QUINTARO_DATA_FROM_BIN
#define QUINTARO_DATA_FROM_BIN "../share/quintaro"
#endif

namespace quintaro {
namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

bool holdsLand(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(fs::path(folder) / "land", ec);
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

const char* installedDataFromBin() { return QUINTARO_DATA_FROM_BIN; }

FolderEnvironment currentFolderEnvironment(const std::string& executableFolder) {
    FolderEnvironment e;
    e.executableFolder = executableFolder;
    e.quintaroHome = env("QUINTARO_HOME");
    e.xdgDataHome = env("XDG_DATA_HOME");
    e.userHome = env("HOME");
    if (e.userHome.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) e.userHome = pw->pw_dir;
    e.dataFromBin = installedDataFromBin();
    return e;
}

ProgramFolders resolveProgramFolders(const FolderEnvironment& e) {
    ProgramFolders f;
    const std::string exe = withSlash(e.executableFolder);
    f.portable = holdsLand(exe);
    if (f.portable) {
        f.home = exe;
        f.data = exe;
    } else {
        f.data = withSlash((fs::path(exe) / e.dataFromBin).lexically_normal().string());
        // Only an absolute $XDG_DATA_HOME counts; a relative one is ignored as unset.
        std::string base = e.xdgDataHome;
        if (base.empty() || base.front() != '/') base = withSlash(e.userHome) + ".local/share";
        f.home = withSlash(base) + "quintaro/";
        f.perUser = true;
    }
    if (!e.quintaroHome.empty()) {
        f.home = withSlash(e.quintaroHome);
        f.perUser = false;
        if (holdsLand(f.home)) f.data = f.home;
    }
    return f;
}

std::string prepareHome(const ProgramFolders& f) {
    std::error_code ec;
    if (fs::is_directory(f.home, ec)) return {};
    fs::create_directories(f.home, ec);
    if (ec || !fs::is_directory(f.home)) {
        return ec ? ec.message() : std::string("not a folder");
    }
    return {};
}

}  // namespace quintaro
