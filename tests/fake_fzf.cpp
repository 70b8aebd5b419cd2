// The stand-in fzf of the black-box tests (installed by fake_fzf in
// tests/lib.sh, which describes what it records and how it answers). It is
// a program, not a script, so that a run costs a millisecond rather than the
// dozen processes a script would start to record the same: the tests run it
// thousands of times. It sees what a real fzf would: no shell in between
// changes its signals, descriptors or environment.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

std::string dir;

// Reads the whole of descriptor fd; stops at the end or at an error.
std::string ReadAll(int fd) {
  std::string s;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return s;
    s.append(buf, static_cast<size_t>(n));
  }
}

// Writes all of s to fd; false on an error.
bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Sets out to the content of the file at path; false when it cannot be opened.
bool Slurp(const std::string& path, std::string& out) {
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  out = ReadAll(fd);
  close(fd);
  return true;
}

// Replaces the record NAME in the record directory with s.
void Record(const char* name, const std::string& s) {
  std::string path = dir + "/" + name;
  int fd;
  do fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    fprintf(stderr, "fake fzf: %s: %s\n", path.c_str(), strerror(errno));
    exit(99);
  }
  WriteAll(fd, s);
  close(fd);
}

// Field n (from 1) of /proc/PID/stat, counting from the process's name.
std::string StatField(const std::string& pid, int n) {
  std::string s;
  if (!Slurp("/proc/" + pid + "/stat", s)) return "";
  size_t at = s.rfind(')');
  if (at == std::string::npos) return "";
  at += 2;  // fields from the third on
  for (int i = 3; i < n && at != std::string::npos; ++i) at = s.find(' ', at) + 1;
  return s.substr(at, s.find(' ', at) - at);
}

// "FD TARGET" for each open descriptor but the one that lists them.
std::string Descriptors() {
  std::string out;
  int fd;
  do fd = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  DIR* d = fd < 0 ? nullptr : fdopendir(fd);
  if (d == nullptr) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' || atoi(e->d_name) == fd) continue;
    char target[4096];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target);
    if (n < 0) continue;
    out += std::string(e->d_name) + " " + std::string(target, static_cast<size_t>(n)) + "\n";
  }
  closedir(d);
  return out;
}

// The SigIgn and SigBlk lines of /proc/self/status.
std::string Signals() {
  std::string s, out;
  Slurp("/proc/self/status", s);
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size() - 1;
    std::string_view line(s.data() + at, end + 1 - at);
    if (line.starts_with("SigIgn:") || line.starts_with("SigBlk:")) out += line;
    at = end + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* d = getenv("FAKE_FZF_DIR");
  if (d == nullptr || *d == '\0') {
    fputs("fake fzf: FAKE_FZF_DIR is not set\n", stderr);
    return 99;
  }
  dir = d;
  // The name it was run by, as the caller handed it to execve.
  auto* execfn = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  std::string args = std::string(execfn != nullptr ? execfn : argv[0]) + "\n";
  for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + "\n";
  Record("args", args);
  Record("fds", Descriptors());
  Record("signals", Signals());
  std::string self = std::to_string(getpid()), parent = std::to_string(getppid());
  Record("pgid", StatField(self, 5) + "\n" + StatField(parent, 5) + "\n");
  Record("tty", StatField(self, 7) + "\n" + StatField(parent, 7) + "\n");
  char cwd[4096];
  Record("cwd", std::string(getcwd(cwd, sizeof cwd) != nullptr ? cwd : "") + "\n");
  std::string env;
  for (char** e = environ; *e != nullptr; ++e) env += std::string(*e) + '\0';
  Record("env", env);

  if (access((dir + "/early").c_str(), F_OK) != 0) Record("input", ReadAll(0));
  // An answer is a script for sh, which takes this process's place: $$ and
  // $PPID stay as they are, $0 and $@ are this program's, and $d names the
  // record directory.
  if (access((dir + "/answer").c_str(), F_OK) == 0) {
    const char* script =
        "d=$FAKE_FZF_DIR\n"
        ". \"$d/answer\"\n"
        "[ -e \"$d/out\" ] && cat \"$d/out\"\n"
        "exit \"$(cat \"$d/status\" 2>/dev/null || echo 0)\"\n";
    std::string name = args.substr(0, args.find('\n'));
    std::vector<char*> sh{const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(script), name.data()};
    sh.insert(sh.end(), argv + 1, argv + argc);
    sh.push_back(nullptr);
    execv("/bin/sh", sh.data());
    fprintf(stderr, "fake fzf: /bin/sh: %s\n", strerror(errno));
    return 99;
  }
  std::string out, status;
  // A failed write ends nothing: the status is still the one asked for.
  if (Slurp(dir + "/out", out)) WriteAll(1, out);
  if (Slurp(dir + "/status", status)) return atoi(status.c_str());
  return 0;
}
