// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing a file completely or not at all, for every program of the project.

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Writes `bytes` to `path`. A regular file (new, or the one a symbolic link
// leads to) is replaced in one step by a fully written and synced file that
// keeps the replaced file's mode and, where permitted, its owner and group.
// An existing device, FIFO or socket is written in place. A path that names
// one of the process's open descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, or another name of the file open for writing on 0-2) is
// written to that descriptor, at its offset or, when it appends, at the
// end, as the shell's own redirections are. On failure the
// system's reason is returned, an earlier regular file is untouched and no
// temporary file is left behind, also when SIGINT, SIGTERM or SIGHUP ends the
// process mid-write; a file-size limit fails the write instead of killing.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

// How the new content is staged before it replaces a regular file.
enum class Staging {
    Best,     // an unnamed file where the file system has them, else Named
    Named,    // a short hidden name in the target's folder
};

// writeWholeFile with the staging chosen; tests use it to cover both ways.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes, Staging staging);

// writeWholeFile of the pieces one after another, as if joined: an output
// built in parts is written without being copied into one string first.
std::optional<std::string> writeWholeFileInPieces(const std::string& path, std::span<const std::string_view> pieces,
                                                  Staging staging = Staging::Best);
