#include "log.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace fenk {

namespace {

// Where the answer goes once kept; nullptr: standard output.
std::string* kept = nullptr;
// The exit status of a panic.
int panic_status = 2;

}  // namespace

void LogLine(std::string_view message) {
  char stamp[32] = "";
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local) != nullptr) {
    strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  }
  std::string line(stamp);
  line.append(message);
  line.push_back('\n');
  WriteAll(STDERR_FILENO, line);
}

void Fatal(std::string_view message) { Fatal(message, {}); }

void Fatal(std::string_view message, std::string_view detail) {
  // Written in pieces, without allocating: this also reports memory run out.
  WriteAll(STDERR_FILENO, "panic: ");
  WriteAll(STDERR_FILENO, message);
  WriteAll(STDERR_FILENO, "\n");
  if (!detail.empty()) {
    WriteAll(STDERR_FILENO, detail);
    WriteAll(STDERR_FILENO, "\n");
  }
  _exit(panic_status);
}

void WriteAnswer(std::string_view bytes) {
  if (kept != nullptr) {
    kept->append(bytes);
  } else {
    WriteAll(STDOUT_FILENO, bytes);
  }
}

void KeepAnswer(std::string* answer, int status) {
  kept = answer;
  panic_status = status;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE && (fd == STDOUT_FILENO || fd == STDERR_FILENO)) {
        // Even when SIGPIPE came in ignored or blocked, a reader of our own
        // output that is gone ends us as the signal does by default.
        signal(SIGPIPE, SIG_DFL);
        raise(SIGPIPE);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
      }
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace fenk
