/*
 * Answers questions about standard input and the controlling terminal with fstat, isatty and
 * tcgetpgrp; each function stands alone and keeps no state.
 */
#include "tty.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fd.h"

namespace fenk {

bool InputHasData() {
  struct stat st;
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return !S_ISCHR(st.st_mode);
}

bool InputIsPipe() {
  struct stat st;
  return fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode);
}

bool OutsideForeground() {
  if (isatty(STDIN_FILENO)) return false;
  Fd tty(open("/dev/tty", O_RDONLY | O_CLOEXEC));
  if (!tty.valid()) return false;
  const pid_t foreground = tcgetpgrp(tty.get());
  // A failed tcgetpgrp gives -1, which the check for a positive group turns into false.
  return foreground > 0 && foreground != getpgrp();
}

}  // namespace fenk
