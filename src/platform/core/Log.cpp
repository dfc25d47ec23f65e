/*
 * Sends log lines to one process-wide sink, falling back to stderr while none is installed. A
 * CaptureLogSink takes that place in its constructor and hands it back in its destructor, so
 * nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
StderrLogSink& DefaultSink() {
    // Built on first use, so logging already works during static initialisation.
    static StderrLogSink sink;
    return sink;
}
LogSink* g_sink = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

CaptureLogSink::CaptureLogSink() : previous_(Log::SetSink(this)) {}

CaptureLogSink::~CaptureLogSink() {
    Log::SetSink(previous_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

std::vector<std::string> CaptureLogSink::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.level == level) out.push_back(line.text);
    }
    return out;
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    sink()->Write(level, text);
}

LogSink* Log::SetSink(LogSink* sink) {
    // The raw pointer is returned, so nullptr stands for the stderr fallback and can be passed
    // back to restore it.
    LogSink* old = g_sink;
    g_sink = sink;
    return old;
}

LogSink* Log::sink() {
    return g_sink ? g_sink : &DefaultSink();
}

}  // namespace engine
