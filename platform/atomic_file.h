// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside
// the target, reach the disk, and only then replace the target by a rename.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Makes `data` the whole content of `path`. On failure the previous file, if any, is untouched,
// the temporary file is removed and false is returned with errno saying why. The folder must
// exist.
// When `path` is a symbolic link the file it leads to is written, beside which the temporary is
// made, and the link stays: the user keeps the file where they put it. A link whose file cannot
// be reached (a drive not mounted yet, a folder moved) is not written, errno ENOENT: that is not
// a file of its own to make, and replacing the link would lose the way to the user's file.
// Only a regular file is replaced: a folder there, or one a link leads to, fails with EISDIR; a
// pipe, a socket or a device with kNotARegularFile. The replacement keeps the old file's
// permission bits (and its group, where this process may set it); a new file is the user's
// alone (0600).
bool writeFileAtomically(const std::filesystem::path& path, const void* data, size_t size);

// errno of a write refused because what it would replace is not a regular file. No system call
// sets it; reasonOf names it.
inline constexpr int kNotARegularFile = 0x10001;
// The reason a failed write or read gives for errno `error`, as a message says it.
std::string reasonOf(int error);

// Whether nothing at all is named `path`, not even a link: the one case in which a user file is
// made afresh. A link whose file cannot be reached opens as a missing file, yet it leads to the
// user's file, and a fresh default written there would take its place.
bool nothingNamed(const std::filesystem::path& path);

// Why writeFileAtomically could not replace `path` ("it is a folder", "it is not a regular file",
// "it is a link that leads nowhere", or the system's reason); empty when it could: nothing is
// there yet, or a regular file is, itself or where its link leads. errno is left as it was.
std::string whyNotReplaceable(const std::filesystem::path& path);

// Whether `path`, through its links, is a regular file; false, errno saying why (EISDIR or
// kNotARegularFile for something else there). Readers of user files ask before they open a
// stream: opening a pipe put where a file belongs would wait for a writer that never comes.
bool leadsToARegularFile(const std::filesystem::path& path);

// `path` as a message names a file that could not be opened or written: when it is a symbolic
// link, with the link's target ("/a/profile.txt (a link to /mnt/b/profile.txt)"), since the file
// the reason is about is the target. errno is left as it was.
std::string shownWithLinkTarget(const std::filesystem::path& path);

// What writeFileAtomically puts into the name of its temporary, ".<file>.vx-write.XXXXXX", so
// that nothing but this program makes a name of that form.
inline constexpr const char* kTemporaryMarker = ".vx-write.";
// Whether `name` has the form of a temporary of writeFileAtomically, of any file; of `file`.
bool isTemporaryName(const std::string& name);
bool isTemporaryOf(const std::string& name, const std::string& file);

// Removes the temporary files that writes interrupted by a crash left behind in `folder` and the
// folders below it (to three levels): files named as writeFileAtomically names its temporaries
// (its marker in the name) and not changed for `age`, so a write under way in another process is
// left alone. Returns how many were removed. Links are not followed into folders; for a link to a
// file, the temporaries of that one file beside the file it leads to are removed by the same
// rule, since a write through the link makes them there.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};
size_t removeStaleTemporaries(const std::filesystem::path& folder,
                              std::chrono::seconds age = kStaleTemporaryAge);

// Tests simulate a process that dies in the middle of a write: when set, the hook runs after the
// temporary file has been written and before the rename; answering true stops the write right
// there (the temporary stays behind as a crash would leave it, nothing is renamed) and the write
// reports failure. Null in the program.
using AtomicWriteInterruption = bool (*)(const std::filesystem::path& temporary);
void setAtomicWriteInterruption(AtomicWriteInterruption hook);

}  // namespace platform
