// The game's log: information, warning and error lines as UTF-8 text. Log lines are part of the
// game's behaviour (exact texts), so tests capture them through a sink.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[info] text" lines to stderr.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Keeps every line; installs itself for its lifetime and restores the previous sink after.
class CaptureLogSink : public LogSink {
public:
    CaptureLogSink();
    ~CaptureLogSink() override;
    CaptureLogSink(const CaptureLogSink&) = delete;
    CaptureLogSink& operator=(const CaptureLogSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    LogSink* previous_;
    std::vector<LogLine> lines_;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The sink that receives every line; nullptr restores the stderr sink.
    static LogSink* SetSink(LogSink* sink);
    static LogSink* sink();
};

}  // namespace engine
