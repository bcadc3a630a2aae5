/*
 * Does whole-file reads, writes and renames around one process-wide data folder path, reporting
 * failure through a bool and an error text. WriteAllText hands a temporary file to WriteFully,
 * renames it over the target once it is flushed and closed, then has SyncFolder flush the folder.
 * Successful writes and moves both end in StoreWrites.
 */
#include "platform/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace lc {
namespace {
// Built on first use, so static initialisers elsewhere can call it too.
std::string& DataPath() {
  static std::string path = ".";
  return path;
}
}  // namespace

const std::string& Files::PersistentDataPath() { return DataPath(); }
void Files::SetPersistentDataPath(const std::string& path) { DataPath() = path; }

std::string Files::UserDataPath(const std::string& org, const std::string& app) {
  char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!path) return ".";
  std::string result = path;
  // SDL allocated the string, so SDL must free it, after the copy is made.
  SDL_free(path);
  return result;
}

std::string Files::Join(const std::string& folder, const std::string& name) {
  // An absolute `name` replaces the folder: joining "a" and "/b" gives "/b".
  return (std::filesystem::path(folder) / name).string();
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Files::ReadAllText(const std::string& path, std::string& out, std::string& error,
                        size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // When the size cannot be told, reading goes on and the check after it enforces the limit.
  if (!ec && size > maxBytes) {
    error = path + " is " + std::to_string(size) + " bytes, more than " +
            std::to_string(maxBytes);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // Tests `in`, not `ss`: inserting an empty file sets the fail bit on `ss`, yet an empty file is
  // a valid read.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  out = ss.str();
  if (out.size() > maxBytes) {  // grew while being read
    error = path + " is more than " + std::to_string(maxBytes) + " bytes";
    out.clear();
    return false;
  }
  return true;
}

namespace {

// Writes all of `text` to `fd`, retrying short writes and interruptions.
bool WriteFully(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too; going on without progress could loop forever.
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename inside `folder` durable; a folder that cannot be opened is left as it is.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Files::WriteAllText(const std::string& path, const std::string& text, std::string& error) {
  std::filesystem::path target(path);
  std::error_code ec;
  // The error code is not looked at: if the folder is still missing, mkstemp fails and gives the
  // reason.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // A name of its own for every write: two writers on one folder never share a temporary file.
  std::string temp = path + ".tmp.XXXXXX";
  // mkstemp replaces the Xs in `temp` itself, so the rename and clean-up below use the real name.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0644);  // mkstemp makes it 0600; a save reads like any other file
  bool ok = WriteFully(fd, text) && ::fsync(fd) == 0;
  int saved = errno;
  // close stands first so that the descriptor is released even when the write failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    error = "cannot write " + temp + ": " + std::strerror(saved);
    std::remove(temp.c_str());
    return false;
  }
  // The temporary file lies beside the target because rename works only within one file system.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  SyncFolder(target.parent_path().string());
  StoreWrites();
  return true;
}

bool Files::Move(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
  StoreWrites();
  return true;
}

#if defined(__EMSCRIPTEN__)
void Files::StoreWrites() {
  EM_ASM({
    if (Module.lanecatStore) Module.lanecatStore();
  });
}
#else
void Files::StoreWrites() {}
#endif

}  // namespace lc
