#pragma once
// Crash-safe file replacement: the new content goes to a temporary file of its
// own in the target's folder, is flushed to disk, and only then renamed over
// the target; the folder is flushed after the rename. A failure at any step
// leaves the target as it was.
//
// Temporary files are named target + ".qtmp-<process id>-<8 hex digits>" and
// created exclusively (never through an existing file or link). A process
// killed between creating and renaming one leaves it behind;
// removeStaleTemporaries clears those of processes that no longer run.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quintaro {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes `data` to `target` through a new unique temporary file. The file gets
// the permission bits of the existing target, or `mode` for a new one; with
// `forceMode` always `mode` (files that must stay private). Throws FileError.
void writeFileAtomically(const std::string& target, std::string_view data, unsigned mode = 0644,
                         bool forceMode = false);

// Whether `fileName` (no folder) is one of the temporary names above.
bool isOwnTemporaryName(const std::string& fileName);
// Removes the temporary files in `folder` (regular files with one of the names
// above) whose process is gone. Returns how many were removed; never throws.
int removeStaleTemporaries(const std::string& folder);

// Reads a whole file; throws FileError when it cannot be opened or read.
std::string readWholeFile(const std::string& path);

bool fileExists(const std::string& path);

// Counts the changes this process made to files (every writeFileAtomically and
// every other write that calls noteFileWritten). A cache of a file's content
// compares it beside the file's stamp, so that two changes within one tick of
// the file system's clock are never mistaken for none.
std::uint64_t fileWriteGeneration();
void noteFileWritten();

}  // namespace quintaro
