// The logger of log.h for the fuzz targets: log lines are kept in memory, and
// the fatal error is a finding.

#include "capture_log.h"

#include <errno.h>
#include <unistd.h>

#include <cstdlib>

#include "log.h"

namespace fenk_fuzz {
std::string log_lines;
}  // namespace fenk_fuzz

namespace fenk {

void LogLine(std::string_view message) {
  fenk_fuzz::log_lines.append(message);
  fenk_fuzz::log_lines.push_back('\n');
}

void Fatal(std::string_view) { abort(); }

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace fenk
