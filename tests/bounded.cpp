// Usage: bounded SECONDS DIR [-r FILE]... [NAME=VALUE]... -- PROGRAM [ARG]...
// The black-box tests' way to start fenk, in place of a subshell that runs
// `cd DIR && rm -f FILE... && exec timeout SECONDS env -i NAME=VALUE...
// PROGRAM ARG...`: one process started rather than four, as the tests start
// fenk hundreds of times. It removes each FILE (the stand-in finder's
// records of an earlier run), then runs PROGRAM (looked up on the caller's
// PATH) in DIR, with the caller's descriptors, signal dispositions and mask,
// and an environment that holds exactly the NAME=VALUE pairs given. As
// timeout does, it leads a new process group, which PROGRAM joins (so
// PROGRAM leads none: setsid, say, need not fork). It exits as PROGRAM did
// (128 plus the number of a signal that ended it); once SECONDS have passed,
// it ends the group with SIGTERM and PROGRAM with SIGKILL, and exits with 124.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t timed_out = 0;

// Notes that the time is up; waitpid then returns with EINTR.
void OnAlarm(int) { timed_out = 1; }

// Writes "bounded: WHAT: the error's text" and exits with 125.
[[noreturn]] void Die(const char* what) {
  fprintf(stderr, "bounded: %s: %s\n", what, strerror(errno));
  exit(125);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fputs("usage: bounded SECONDS DIR [-r FILE]... [NAME=VALUE]... -- PROGRAM [ARG]...\n", stderr);
    return 125;
  }
  unsigned seconds = static_cast<unsigned>(atoi(argv[1]));
  const char* dir = argv[2];
  // No C++ library headers: this file is compiled in every build.
  char** env = static_cast<char**>(calloc(static_cast<size_t>(argc), sizeof(char*)));
  if (env == nullptr) Die("calloc");
  int i = 3, n = 0;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
      if (unlink(argv[++i]) != 0 && errno != ENOENT) Die(argv[i]);
    } else {
      env[n++] = argv[i];
    }
  }
  if (i + 1 >= argc) {
    fputs("bounded: no program after --\n", stderr);
    return 125;
  }
  char** program = argv + i + 1;

  setpgid(0, 0);
  pid_t child = fork();
  if (child < 0) Die("fork");
  if (child == 0) {
    if (chdir(dir) != 0) Die(dir);
    execvpe(program[0], program, env);
    int code = errno == ENOENT ? 127 : 126;
    fprintf(stderr, "bounded: %s: %s\n", program[0], strerror(errno));
    _exit(code);
  }
  struct sigaction on_alarm = {};
  on_alarm.sa_handler = OnAlarm;
  sigaction(SIGALRM, &on_alarm, nullptr);
  alarm(seconds);
  int status;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Die("waitpid");
    if (timed_out) {
      signal(SIGTERM, SIG_IGN);
      kill(0, SIGTERM);
      kill(child, SIGKILL);
    }
  }
  if (timed_out) return 124;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
