#pragma once

#include <optional>
#include <string>
#include <string_view>

// Replaces `path` with `bytes` all at once: a temporary beside it is written,
// synced and renamed over it. On failure the temporary is removed, `path` is
// untouched, and the system's reason is returned.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes);
