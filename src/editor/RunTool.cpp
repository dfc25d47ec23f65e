/*
 * Starts a child with its stdout and stderr on one pipe, gathers the text until the pipe closes,
 * then reaps the child for its exit status, blocking the caller throughout.
 */
#include "editor/RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace editor {

ToolResult RunTool(const std::vector<std::string>& argv) {
    ToolResult result;
    if (argv.empty()) {
        result.output = "no program to run";
        return result;
    }
    int pipeFds[2];
    // Close-on-exec keeps the pipe's original descriptors out of the started program; the copies
    // made by dup2 below stay open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.output = std::string("no pipe for its output: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number comes back as the return value, so `errno` is not consulted.
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the read loop would never see end of file.
    close(pipeFds[1]);
    if (err != 0) {
        close(pipeFds[0]);
        result.output = argv[0] + " cannot be started: " + std::strerror(err);
        return result;
    }
    result.started = true;
    char buf[4096];
    // Draining comes before `waitpid`, since a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n > 0) {
            result.output.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace editor
