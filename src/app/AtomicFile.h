#pragma once
// Crash-safe file replacement: the new content goes to a temporary file in the
// same folder, is flushed to disk, and only then renamed over the target. A
// failure at any step leaves the target as it was.

#include <stdexcept>
#include <string>
#include <string_view>

namespace quintaro {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes `data` to `target` through `tempPath` (default: target + ".tmp").
// `mode` is the permission of a newly created file. Throws FileError.
void writeFileAtomically(const std::string& target, std::string_view data,
                         const std::string& tempPath = {}, unsigned mode = 0644);

// Reads a whole file; throws FileError when it cannot be opened or read.
std::string readWholeFile(const std::string& path);

bool fileExists(const std::string& path);

}  // namespace quintaro
