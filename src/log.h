#ifndef FENK_LOG_H_
#define FENK_LOG_H_

#include <string_view>

namespace fenk {

// Writes "YYYY/MM/DD HH:MM:SS message" and a line feed to standard error,
// in local time and in one write.
void LogLine(std::string_view message);

// Writes "panic: message" and a line feed to standard error and ends the
// process with exit status 2, writing nothing more to standard output.
[[noreturn]] void Fatal(std::string_view message);

// As Fatal, with `detail` on a line of its own after the first.
[[noreturn]] void Fatal(std::string_view message, std::string_view detail);

// Writes all of `bytes` to `fd`, retrying short writes and EINTR. A write to
// standard output or standard error whose reader is gone ends the process
// by SIGPIPE, as the system's default does. Other failures are ignored.
void WriteAll(int fd, std::string_view bytes);

}  // namespace fenk

#endif  // FENK_LOG_H_
