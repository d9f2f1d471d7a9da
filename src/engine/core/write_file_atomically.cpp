/*
 * Replaces a file in one step: the text goes to a .tmp sibling, is flushed, and is then renamed
 * over the target. The order matters, since renaming before fsync could leave an empty or partial
 * file after a power loss. Failures travel back as false with a text in error.
 */
#include "engine/core/write_file_atomically.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Reads errno, so call it right after the failing call. It returns false to fit the || chains in
// WriteTemporary.
bool Fail(std::string& error, const std::string& what) {
  error = what + ": " + std::strerror(errno);
  return false;
}

bool WriteEverything(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // A signal interrupted the write before any byte went out, so try again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // write may take fewer bytes than asked; the rest goes in the next round.
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes and flushes the temporary file; on failure it is removed.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view text, std::string& error) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temporary.string());
  bool ok = WriteEverything(fd, text) || Fail(error, "cannot write " + temporary.string());
  ok = ok && (::fsync(fd) == 0 || Fail(error, "cannot flush " + temporary.string()));
  // Closes even after a failure, but keeps the first error.
  if (::close(fd) != 0 && ok) ok = Fail(error, "cannot close " + temporary.string());
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  std::filesystem::path temporary = file;
  // Stays in the same folder, because rename cannot cross file systems.
  temporary += ".tmp";
  if (!WriteTemporary(temporary, text, error)) return false;
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    Fail(error, "cannot rename " + temporary.string() + " to " + file.string());
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is made durable by flushing the folder.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
