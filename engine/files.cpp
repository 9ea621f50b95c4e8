#include "engine/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string quoted(const fs::path& p) { return "'" + path_to_utf8(p) + "'"; }

// The home folder: $HOME, or the password database when a service starts us without one.
fs::path home_dir() {
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return fs::path(pw->pw_dir);
  return fs::path(".");
}

// Closes the descriptor and removes the temporary unless told the rename went through.
class TempFile {
 public:
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
  }
  int fd = -1;
  fs::path path;
};

}  // namespace

fs::path path_from_utf8(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string path_to_utf8(const fs::path& p) {
  std::u8string u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

fs::path user_data_dir() {
  fs::path dir;
  if (const char* over = std::getenv("QINGPING_DATA_DIR"); over && *over) {
    dir = fs::path(over);
  } else {
    // The XDG rule: a relative $XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = (xdg && xdg[0] == '/') ? fs::path(xdg) : home_dir() / ".local" / "share";
    dir = base / "qingping-lanxi";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);  // a failure shows up, with its reason, at the first write
  return dir;
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> user_data_file(std::string_view utf8_name) {
  if (!is_plain_file_name(utf8_name)) return std::nullopt;
  return user_data_dir() / path_from_utf8(utf8_name);
}

FileReadResult read_file(const fs::path& path, size_t max_bytes) {
  FileReadResult r;
  // Non-blocking, so that a named pipe in a file's place cannot hold the game up at the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int err = errno;
    r.status = (err == ENOENT || err == ENOTDIR) ? FileReadResult::Missing : FileReadResult::Unreadable;
    r.message = "cannot open " + quoted(path) + ": " + errno_text(err);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = FileReadResult::Unreadable;
    r.message = quoted(path) + " is not a regular file";
    return r;
  }
  auto too_large = [&] {
    ::close(fd);
    r.status = FileReadResult::Unreadable;
    r.message = quoted(path) + " is larger than " + std::to_string(max_bytes) + " bytes";
    return r;
  };
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return too_large();
  std::string bytes;
  // One byte more than the file holds, so that its end is seen without another round.
  bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used > max_bytes) return too_large();  // it grew since fstat
    if (used == bytes.size()) bytes.resize(std::min(max_bytes + 1, bytes.size() + 4096));
    ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      r.status = FileReadResult::Unreadable;
      r.message = "cannot read " + quoted(path) + ": " + errno_text(err);
      return r;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(used);
  r.status = FileReadResult::Ok;
  r.bytes = std::move(bytes);
  return r;
}

WriteResult atomic_write(const fs::path& path, std::string_view bytes) {
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..")
    return WriteResult::failure("no file name in " + quoted(path));
  fs::path dir = path.parent_path();
  if (dir.empty()) dir = ".";

  // A hidden name beside the target: the rename must not cross file systems, and a leftover from a
  // crash is never mistaken for the file itself.
  static std::atomic<unsigned> counter{0};
  // The name's form is what remove_stale_temporaries looks for.
  TempFile tmp;
  for (int attempt = 0; tmp.fd < 0; ++attempt) {
    fs::path candidate = dir / ("." + name.native() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter.fetch_add(1)));
    tmp.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (tmp.fd >= 0) {
      tmp.path = candidate;
    } else if (errno != EEXIST || attempt >= 100) {
      return WriteResult::failure("cannot create a temporary file in " + quoted(dir) + ": " + errno_text(errno));
    }
  }
  // The new file keeps the old one's permissions, so a player's own choice survives a save (a file
  // kept read-only too: the next write replaces it beside it, never writing into it); but only
  // permissions that let the game read it back.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && (old.st_mode & S_IRUSR))
    ::fchmod(tmp.fd, old.st_mode & 07777);

  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(tmp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return WriteResult::failure("cannot write " + quoted(tmp.path) + ": " + errno_text(errno));
    }
    done += static_cast<size_t>(n);
  }
  // Our writes are unbuffered, so there is nothing to fflush: fsync puts the bytes on the disk before
  // the rename can make them the file.
  if (::fsync(tmp.fd) != 0) return WriteResult::failure("cannot flush " + quoted(tmp.path) + ": " + errno_text(errno));
  int fd = tmp.fd;
  tmp.fd = -1;
  if (::close(fd) != 0) return WriteResult::failure("cannot close " + quoted(tmp.path) + ": " + errno_text(errno));
  if (::rename(tmp.path.c_str(), path.c_str()) != 0)
    return WriteResult::failure("cannot replace " + quoted(path) + ": " + errno_text(errno));
  tmp.path.clear();

  // Make the rename itself durable; a failure here cannot be undone, and the new file is in place.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return WriteResult::success();
}

int remove_stale_temporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // "." + name + ".tmp-" + pid + "-" + counter, as atomic_write names them.
    const std::string n = it->path().filename().native();
    const size_t mark = n.rfind(".tmp-");
    if (n.size() < 2 || n[0] != '.' || mark == std::string::npos || mark < 2) continue;
    const std::string_view tail = std::string_view(n).substr(mark + 5);
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) continue;
    const auto digits = [](std::string_view d) {
      return !d.empty() && d.size() < 10 && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
    // A game still running may be in the middle of that write.
    if (pid == ::getpid() || (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))) continue;
    std::error_code rm;
    if (it->is_regular_file(rm) && fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

}  // namespace eng
