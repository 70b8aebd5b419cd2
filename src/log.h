#ifndef FENK_LOG_H_
#define FENK_LOG_H_

#include <string>
#include <string_view>

namespace fenk {

// Writes "YYYY/MM/DD HH:MM:SS message" and a line feed to standard error,
// in local time and in one write.
void LogLine(std::string_view message);

// Writes "panic: message" and a line feed to standard error and ends the
// process with exit status 2 (or the one KeepAnswer was given), writing
// nothing more to standard output.
[[noreturn]] void Fatal(std::string_view message);

// As Fatal, with `detail` on a line of its own after the first.
[[noreturn]] void Fatal(std::string_view message, std::string_view detail);

// Writes all of `bytes` to `fd`, retrying short writes and EINTR. A write to
// standard output or standard error whose reader is gone ends the process
// by SIGPIPE, as the system's default does. Other failures are ignored.
void WriteAll(int fd, std::string_view bytes);

// Writes `bytes` of the run's answer, the output its caller reads: to
// standard output as WriteAll does, or, once KeepAnswer has been called,
// onto the end of the kept answer.
void WriteAnswer(std::string_view bytes);

// Keeps the rest of the run's answer in `*answer`, which outlives the run,
// for a caller that writes it in another form. A panic then ends the
// process with `panic_status` and the answer unsaid: 0 for a caller that
// tells the answer's absence from it, not from the exit status.
void KeepAnswer(std::string* answer, int panic_status = 0);

}  // namespace fenk

#endif  // FENK_LOG_H_
