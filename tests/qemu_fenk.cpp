// The fenk that tests/under_qemu.sh puts in place of the built one: a copy
// of this program, named fenk, in a directory that also holds fenk.aarch64
// (the arm64 fenk of the release) and qemu/fenk (a link to
// qemu-aarch64-static). It runs the arm64 fenk under qemu as the kernel
// would through binfmt_misc: the emulator runs under the name fenk, with
// argv[0], the other arguments and the environment as given, and nothing
// in between (no shell) to change signals or descriptors. Built once, so
// that no case compiles it.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// No C++ library headers: this file is compiled in every build.
int main(int argc, char** argv) {
  char self[4096], qemu[4200], guest[4200];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  char** args = static_cast<char**>(calloc(static_cast<size_t>(argc) + 4, sizeof(char*)));
  if (n <= 0 || args == nullptr) {
    fprintf(stderr, "qemu fenk: /proc/self/exe: %s\n", strerror(errno));
    return 127;
  }
  self[n] = '\0';
  *strrchr(self, '/') = '\0';
  snprintf(qemu, sizeof qemu, "%s/qemu/fenk", self);
  snprintf(guest, sizeof guest, "%s/fenk.aarch64", self);
  args[0] = qemu;
  args[1] = const_cast<char*>("-0");
  args[2] = argv[0];
  args[3] = guest;
  for (int i = 1; i <= argc; ++i) args[i + 3] = argv[i];
  execv(qemu, args);
  fprintf(stderr, "qemu fenk: %s: %s\n", qemu, strerror(errno));
  return 127;
}
