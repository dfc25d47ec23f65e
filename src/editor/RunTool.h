// Runs a content generator as a child process: the program and its arguments as given, no shell, its
// output and errors gathered.
#pragma once

#include <string>
#include <vector>

namespace editor {

struct ToolResult {
    bool started = false;  // false: the program could not be started (`output` says why)
    int exitStatus = -1;   // the exit status once it ran; -1 when it was killed by a signal
    std::string output;    // what it wrote to stdout and stderr
    bool ok() const { return started && exitStatus == 0; }
};

// `argv[0]` is looked up on PATH.
ToolResult RunTool(const std::vector<std::string>& argv);

}  // namespace editor
