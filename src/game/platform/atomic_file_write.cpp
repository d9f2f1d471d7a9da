/*
 * Writes a text to a temporary sibling, flushes and closes it, then renames it over the target.
 * The first step that fails puts its errno text in `error` and stops the later ones, except for
 * closing the descriptor and removing the temporary file.
 */
#include "game/platform/atomic_file_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pluxo {

namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// write() may take fewer bytes than asked, so each round goes on from `done`. An interrupted call
// is repeated.
bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path temporary = file.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create " + temporary.string());
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) error = ErrnoText("cannot write " + temporary.string());
  // Must come before the rename, or a power cut could leave the new name on data that never
  // reached the disk.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = ErrnoText("cannot flush " + temporary.string());
  }
  // Closes even after a failure, to free the descriptor, but keeps the earlier error text.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoText("cannot close " + temporary.string());
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = ErrnoText("cannot rename " + temporary.string() + " to " + file.string());
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself survives a power cut once the folder is flushed.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is no failure, since the new file is already in place.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace pluxo
