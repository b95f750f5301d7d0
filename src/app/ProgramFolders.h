#pragma once
// Where the program keeps its files.
//
// Two folders: the program folder `Home` (draw file, "Tipps", "Script",
// outputs; written by the program) and the data folder (language files,
// sound, slip pictures, starter history; only read).
//
//  - Portable: the executable's own folder holds land/ (a build tree or an
//    unpacked folder). That folder is both.
//  - Installed: `Home` is the user's $XDG_DATA_HOME/quintaro/ (default
//    ~/.local/share/quintaro/); the data folder is <prefix>/share/quintaro/,
//    found relative to the executable in <prefix>/bin/.
//  - QUINTARO_HOME names `Home` in either case. When that folder brings its
//    own land/, it is the data folder too.

#include <string>

namespace quintaro {

// What the decision looks at; filled from the process by `currentFolderEnvironment`.
struct FolderEnvironment {
    std::string executableFolder;  // folder of the running program
    std::string quintaroHome;      // $QUINTARO_HOME (empty: not set)
    std::string xdgDataHome;       // $XDG_DATA_HOME (empty: not set)
    std::string userHome;          // $HOME, else the password database's home
    std::string dataFromBin;       // the installed data folder relative to the executable's folder
};

struct ProgramFolders {
    std::string home;         // `Home`, with trailing '/'
    std::string data;         // read-only data, with trailing '/'
    bool portable = false;    // the executable's folder holds land/
    bool perUser = false;     // `Home` is the per-user folder under $XDG_DATA_HOME
};

// The relative path from <prefix>/bin to <prefix>/share/quintaro set by the build.
const char* installedDataFromBin();

FolderEnvironment currentFolderEnvironment(const std::string& executableFolder);

// Decides both folders; looks only at the environment and at which folders hold land/.
ProgramFolders resolveProgramFolders(const FolderEnvironment& env);

// Creates `Home` (with its parents) when missing. Returns an empty text on
// success, else the reason it failed.
std::string prepareHome(const ProgramFolders& folders);

// The shipped history that a new program folder starts from.
inline std::string starterDrawFile(const ProgramFolders& f) { return f.data + "starter/quintaro.dat"; }

}  // namespace quintaro
