// Log: diagnostic lines for developers, information or error, never shown to the player. Lines
// go to every sink (stderr in the game, a capture in tests, the simulator's per-frame trace).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Adds a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Whether lines are echoed to stderr (on by default; the simulator and tests turn it off).
  static void SetEcho(bool echo);
};

/// Collects every line logged while it lives. For tests and tools.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some line of `level` contains `text`.
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace lc
