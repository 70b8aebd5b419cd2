#include "tty.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fenk {

bool InputHasData() {
  struct stat st;
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return !S_ISCHR(st.st_mode);
}

}  // namespace fenk
