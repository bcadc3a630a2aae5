/*
 * Checks program arguments and finds the assets folder, reporting failure by an empty result
 * instead of a fallback value. The two parsers vet the characters before the C library reads them,
 * and FindAssets tests a candidate with HoldsAssets before returning it as an absolute path.
 */
#include "main/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace lc::cli {

// The digit check comes first because strtoull would accept spaces and signs, turning -1 into a
// huge value. UINT64_MAX has 20 digits; a larger 20-digit number is caught by ERANGE.
std::optional<uint64_t> ParseWhole(const std::string& text, uint64_t min, uint64_t max) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < min || v > max) return std::nullopt;
  return v;
}

std::optional<double> ParseNumber(const std::string& text, double min, double max) {
  if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // The end test refuses text such as 1-2, which passes the character check.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || v < min || v > max)
    return std::nullopt;
  return v;
}

namespace {

bool HoldsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "Settings" / "Layers.json", ec) &&
         fs::is_directory(dir / "Scenes", ec);
}

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::string FindAssets(const std::string& flag, std::string& error) {
  auto check = [&error](const fs::path& dir, const std::string& from) -> std::string {
    if (HoldsAssets(dir)) return fs::absolute(dir).lexically_normal().string();
    error = from + " " + dir.string() +
            " is not an assets folder (no Settings/Layers.json and Scenes/)";
    return {};
  };
  // An explicit choice is final: a wrong folder is an error and the search does not go on. An
  // empty variable counts as unset.
  if (!flag.empty()) return check(flag, "--assets");
  if (const char* env = std::getenv("LANECAT_ASSETS"); env && *env)
    return check(env, "LANECAT_ASSETS");
  fs::path bin = ExecutableDir();
  // For a program in /opt/game/bin this tries /opt/game/share/lanecat, then /opt/game/bin/assets.
  for (const fs::path& dir : {bin / ".." / "share" / "lanecat", bin / "assets"})
    if (!bin.empty() && HoldsAssets(dir)) return fs::absolute(dir).lexically_normal().string();
  error = "cannot find the assets folder beside the program (" +
          (bin / ".." / "share" / "lanecat").lexically_normal().string() +
          "); give it with --assets DIR or LANECAT_ASSETS";
  return {};
}

bool HasScene(const std::string& root, const std::string& key) {
  std::error_code ec;
  return !key.empty() && key.find('/') == std::string::npos &&
         fs::is_regular_file(fs::path(root) / "Scenes" / (key + ".json"), ec);
}

}  // namespace lc::cli
