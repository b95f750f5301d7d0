#pragma once
// The draw file: TZiehung records back to back, ascending by date.

#include <cstdint>
#include <string>
#include <vector>

#include "Ziehung.h"

namespace quintaro {

struct DrawFileContent {
    std::vector<TZiehung> draws;
    // Bytes after the last whole record: a file whose length is not a multiple
    // of 24 is damaged. Readers use the whole records and tell the user.
    std::size_t strayBytes = 0;
    bool damaged() const { return strayBytes != 0; }
};

namespace DrawFile {

// What tells one state of the file from another without reading it: any
// append, rewrite (a new file renamed over it) or edit changes it.
struct Stamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0, modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};
Stamp stamp(const std::string& path);

// Reads every whole record. Throws FileError when the file cannot be read.
DrawFileContent read(const std::string& path);
// Parses records from a buffer (the whole file's bytes).
DrawFileContent parse(const std::string& bytes);
std::string serialize(const std::vector<TZiehung>& draws);

// Creates an empty file when none exists. Throws FileError.
void createIfMissing(const std::string& path);
// Appends one whole record. Refuses (FileError) to append to a damaged file,
// which would shift every later record.
void append(const std::string& path, const TZiehung& z);
// Replaces the whole file through `tempPath` (written, flushed, renamed over
// the original). A damaged original is kept beside it as path + ".damaged".
void rewrite(const std::string& path, const std::vector<TZiehung>& draws,
             const std::string& tempPath);

}  // namespace DrawFile

}  // namespace quintaro
