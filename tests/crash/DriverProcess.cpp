/*
 * Runs a program as a child process and exchanges lines of text with it over two pipes. The
 * constructor forks and keeps the parent's pipe ends; if a pipe or the fork fails, the fields stay
 * at -1 and later calls give up at once. Ask joins a Send to a ReadLine, which keeps surplus bytes
 * for the next call. Finish waits for the child to end, KillNow forces it to; both reap it and
 * reset the fields, so the destructor can follow either.
 */
#include "tests/crash/DriverProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace crashtest {

DriverProcess::DriverProcess(const std::string& binary, const std::vector<std::string>& args) {
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the new program. If it held the write end
    // of its own input, it would not see end of file when Finish closes the parent's end. The
    // copies made by dup2 do not carry the flag.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return;
    }
    // The parent has closed its copies of the child's ends, so a read can report end of file once
    // the child is gone.
    pid_ = pid;
    input_ = toChild[1];
    output_ = fromChild[0];
}

DriverProcess::~DriverProcess() {
    KillNow();
}

bool DriverProcess::Send(const std::string& line) {
    if (input_ < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    // A write may take only part of the text, so the loop goes on from the first unsent byte.
    while (done < text.size()) {
        const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> DriverProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) return std::nullopt;
        // Recomputed each round, so partial data does not extend the wait: with 100 ms allowed, a
        // chunk without a newline after 60 ms leaves 40.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd wait{output_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<size_t>(n));
    }
}

// Replies are matched by order alone, so an earlier reply left unread would be returned for this
// line.
std::optional<std::string> DriverProcess::Ask(const std::string& line, std::chrono::milliseconds timeout) {
    if (!Send(line)) return std::nullopt;
    return ReadLine(timeout);
}

void DriverProcess::KillNow() {
    // The guard matters because kill with -1 would signal every process this one may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    input_ = output_ = -1;
}

int DriverProcess::Finish() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    int status = 0;
    if (pid_ > 0) {
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace crashtest
