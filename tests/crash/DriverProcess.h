#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace crashtest {

/// A running upbounce in driver mode, spoken to through its standard input and output (its log is dropped).
class DriverProcess {
public:
    /// Starts binary with args; Running() tells whether it worked.
    DriverProcess(const std::string& binary, const std::vector<std::string>& args);
    /// Kills the process if it still runs.
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    /// Whether the process was started and has not been reaped.
    [[nodiscard]] bool Running() const { return pid_ > 0; }
    /// Writes one line (a newline is added); false when the process is gone.
    bool Send(const std::string& line);
    /// The next line the process writes, or nothing when it ends or stays silent for `timeout`.
    [[nodiscard]] std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    /// Sends the line and waits for its reply.
    [[nodiscard]] std::optional<std::string> Ask(const std::string& line, std::chrono::milliseconds timeout);
    /// Kills the process with SIGKILL at once and reaps it.
    void KillNow();
    /// Closes its input and waits for it to end; its exit code, or -1 when it did not end normally.
    int Finish();

private:
    pid_t pid_ = -1;
    int input_ = -1;   // its standard input
    int output_ = -1;  // its standard output
    std::string buffered_;
};

}  // namespace crashtest
