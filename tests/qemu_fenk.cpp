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
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    fprintf(stderr, "qemu fenk: /proc/self/exe: %s\n", strerror(errno));
    return 127;
  }
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  std::string qemu = dir + "/qemu/fenk", guest = dir + "/fenk.aarch64";
  std::vector<char*> args{qemu.data(), const_cast<char*>("-0"), argv[0], guest.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  args.push_back(nullptr);
  execv(qemu.c_str(), args.data());
  fprintf(stderr, "qemu fenk: %s: %s\n", qemu.c_str(), strerror(errno));
  return 127;
}
