#pragma once

// A write that the disk refuses, without a disk of the test's own: a child process of the test
// under a file-size limit (RLIMIT_FSIZE) of a few bytes. In it every write that would take a file
// past the limit fails (EFBIG; SIGXFSZ is ignored there), as on a disk that has filled, whatever
// the machine allows the test otherwise; the test process itself keeps its own limits.
//
// The body runs in the child and returns what it found wrong, or nothing; the child's answer is
// read back through a pipe.

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace file_size_limit {

// Runs body in a child process whose files cannot grow past limitBytes. Returns what body
// returned, or a sentence that says why the child gave no answer.
inline std::string InChildWithFileSizeLimit(rlim_t limitBytes,
                                            const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe to the child could be made";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return "the child could not be started";
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer;
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
            answer = "the file-size limit could not be read";
        } else {
            limit.rlim_cur = limitBytes;
            if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                answer = "the file-size limit could not be set";
            } else {
                answer = body();
            }
        }
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::write(pipeEnds[1], answer.data() + sent, answer.size() - sent);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
        ::close(pipeEnds[1]);
        // No handler of the test process (its test framework, its sanitizers' leak check) runs
        // in the child.
        ::_exit(sent == answer.size() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status)) {
        return "the child did not end normally (signal " +
               std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + ")";
    }
    if (WEXITSTATUS(status) != 0) {
        return "the child could not give its whole answer";
    }
    return answer;
}

} // namespace file_size_limit
