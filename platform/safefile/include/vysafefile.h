#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/stat.h>

// Replacing a file so that its name always holds the whole old or the whole new content: the
// new content goes into a temporary beside the file's real place (a symbolic link is followed to
// its target and stays), made exclusively and without following links; it takes the old file's
// mode, owner and group where permitted, is synced, renamed over the old file, and the folder is
// synced. Every step that fails says why in the error and leaves the old file as it was.
#define VYSAFEFILE_EXPORT __attribute__((visibility("default")))

namespace VySafeFile
{
// The file a name stands for: the end of its symbolic links (a link to a missing file gives the
// missing file), else the name itself.
VYSAFEFILE_EXPORT std::string resolve(const std::string& path);

// The temporary a drawing's save writes: beside path, under its name with .tmp (writeFile makes a
// temporary of a name of its own).
VYSAFEFILE_EXPORT std::string temporaryFor(const std::string& path);

// Creates the temporary exclusively and without following links, with the mode, owner and group
// of like where like is there (else 0666 less the umask); the open descriptor, or -1 and error.
VYSAFEFILE_EXPORT int createTemporary(const std::string& temporary, const struct stat* like,
                                      std::string* error);

// Gives an open temporary the old file's mode, owner and group where permitted.
VYSAFEFILE_EXPORT void keepModeAndOwner(int fd, const struct stat& like);

// Writes all of data to fd (short writes and interruptions retried); false and error otherwise.
VYSAFEFILE_EXPORT bool writeAll(int fd, const void* data, std::size_t size, std::string* error);

// Syncs and closes fd; false and error when either fails (the descriptor is closed anyway).
VYSAFEFILE_EXPORT bool syncAndClose(int fd, std::string* error);

// Renames the temporary over target and syncs target's folder. False when the rename failed (the
// temporary goes, the old file stays); true with an error when only the folder's sync failed.
VYSAFEFILE_EXPORT bool replace(const std::string& temporary, const std::string& target, std::string* error);

// The whole of the above: path (through its links) holds data, or the old content and error. With
// a mode (0600 for secrets) the file gets it whatever the old one had.
VYSAFEFILE_EXPORT bool writeFile(const std::string& path, const void* data, std::size_t size,
                                 std::string* error, int mode = -1);
inline bool writeFile(const std::string& path, const std::string& data, std::string* error, int mode = -1)
{
  return writeFile(path, data.data(), data.size(), error, mode);
}

// Copies the file from into the new file to (made as createTemporary makes it, with from's mode),
// written in pieces and synced; false and error (the system's reason) otherwise, to removed.
VYSAFEFILE_EXPORT bool copyInto(const std::string& from, const std::string& to, std::string* error);

// A writer of user data that failed says so here: the message goes to standard error and is
// counted, so that a batch run ends with a failure status.
VYSAFEFILE_EXPORT void reportFailure(const std::string& message);
VYSAFEFILE_EXPORT int reportedFailures();
// What reportFailure said so far, oldest first (for a window that shows it before the program ends).
VYSAFEFILE_EXPORT std::vector<std::string> reportedMessages();

// Creates a file beside a drawing (a report, a lock) that no one else has: a file already there is
// replaced only when it is a regular file of this user; a link is never followed. The open
// descriptor (truncated), or -1 and error.
VYSAFEFILE_EXPORT int createOwnFile(const std::string& path, std::string* error);
} // namespace VySafeFile
