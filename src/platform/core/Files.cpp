#include "platform/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <unistd.h>

namespace lc {
namespace {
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
  SDL_free(path);
  return result;
}

std::string Files::Join(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Files::ReadAllText(const std::string& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  out = ss.str();
  return true;
}

bool Files::WriteAllText(const std::string& path, const std::string& text, std::string& error) {
  std::filesystem::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "cannot open " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  int saved = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = "cannot write " + temp + ": " + std::strerror(saved);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool Files::Move(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace lc
