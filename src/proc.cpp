#include "proc.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "fd.h"

extern char** environ;

namespace fenk {

namespace {

std::unexpected<ProcError> Fail(std::string what, int err) {
  return std::unexpected(ProcError{what + ": " + strerror(err)});
}

// The length of the White_Space character that starts `s`, or 0.
size_t SpaceAtStart(std::string_view s) {
  if (s.empty()) return 0;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(0);
  if ((c >= 0x09 && c <= 0x0d) || c == 0x20) return 1;
  if (c == 0xc2 && s.size() >= 2 && (b(1) == 0x85 || b(1) == 0xa0)) return 2;
  if (s.size() < 3) return 0;
  if (c == 0xe1 && b(1) == 0x9a && b(2) == 0x80) return 3;  // U+1680
  if (c == 0xe2 && b(1) == 0x80 && (b(2) <= 0x8a || b(2) == 0xa8 || b(2) == 0xa9 || b(2) == 0xaf) &&
      b(2) >= 0x80) {
    return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
  }
  if (c == 0xe2 && b(1) == 0x81 && b(2) == 0x9f) return 3;  // U+205F
  if (c == 0xe3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  return 0;
}

// The length of the White_Space character that ends `s`, or 0. Every
// sequence above starts with a lead byte, which no continuation byte before
// it can claim, so matching the last one to three bytes is exact.
size_t SpaceAtEnd(std::string_view s) {
  for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    if (SpaceAtStart(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Writes as much of the input as the non-blocking `fd` takes now: the rest of
// `piece`, then what `next` gives, until it gives nothing. Gives false when
// the writing is over: all written, or the reader gone (EPIPE), or another
// failure, which is recorded in `err`.
bool Feed(int fd, std::string_view& piece, const InputSource& next, int& err) {
  for (;;) {
    if (piece.empty() && (piece = next()).empty()) return false;
    ssize_t n = write(fd, piece.data(), piece.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return true;
      if (errno != EPIPE) err = errno;
      return false;
    }
    piece.remove_prefix(static_cast<size_t>(n));
  }
}

// Holds SIGPIPE blocked while it lives, so that a child closing its input
// turns our writes into EPIPE instead of killing us; a SIGPIPE raised meanwhile
// is taken off the pending set before the old mask returns.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE);
  }
  ~PipeSignalBlock() {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE)) {
      timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

 private:
  sigset_t pipe_, old_;
  bool was_pending_;
};

}  // namespace

std::string_view TrimSpace(std::string_view text) {
  while (size_t n = SpaceAtStart(text)) text.remove_prefix(n);
  while (size_t n = SpaceAtEnd(text)) text.remove_suffix(n);
  return text;
}

std::expected<std::string, ProcError> LookPath(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* path = getenv("PATH");
  std::string_view dirs = path == nullptr ? "" : path;
  if (dirs.empty()) return std::unexpected(ProcError{std::string(name) + ": PATH is empty"});
  for (;;) {
    size_t colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    std::string file = std::string(dir.empty() ? "." : dir) + "/" + std::string(name);
    if (IsExecutableFile(file)) {
      // A relative directory would run whatever the current directory holds.
      if (dir.empty() || dir[0] != '/') {
        return std::unexpected(ProcError{file + ": found through a relative PATH entry"});
      }
      return file;
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::unexpected(ProcError{std::string(name) + ": not found in PATH"});
}

std::expected<std::string, ProcError> execWith(std::string_view data,
                                               const std::vector<std::string>& command) {
  return execWith([&data] { return std::exchange(data, {}); }, command);
}

std::expected<std::string, ProcError> execWith(const InputSource& next,
                                               const std::vector<std::string>& command) {
  auto output = execRaw(next, command);
  if (output) {
    const std::string_view trimmed = TrimSpace(*output);
    if (trimmed.size() != output->size()) *output = std::string(trimmed);
  }
  return output;
}

std::expected<std::string, ProcError> execRaw(const InputSource& next,
                                              const std::vector<std::string>& command) {
  auto program = LookPath(command.at(0));
  if (!program) return std::unexpected(program.error());

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return Fail("pipe", errno);
  Fd in_read(in[0]), in_write(in[1]);
  if (pipe2(out, O_CLOEXEC) != 0) return Fail("pipe", errno);
  Fd out_read(out[0]), out_write(out[1]);

  // The child gets the pipes as its standard input and output, our standard
  // error, and no other descriptor, with every signal at its default and
  // none blocked. Process group, terminal, environment and working directory
  // are ours.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid;
  int spawn_err = posix_spawn(&pid, program->c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (spawn_err != 0) return Fail("spawn " + *program, spawn_err);
  in_read.Close();
  out_write.Close();

  // Feed the input and collect the output in one loop, so that neither side
  // can block the other whatever their sizes.
  PipeSignalBlock no_sigpipe;
  int write_err = 0, read_err = 0;
  fcntl(in_write.get(), F_SETFL, O_NONBLOCK);
  std::string_view piece;
  if (!Feed(in_write.get(), piece, next, write_err) && in_write.Close() != 0) write_err = errno;
  std::string output;
  char buf[1 << 16];
  // Until the output has ended and the input is written or refused: a child
  // may close its output early and still read. poll passes over a pipe
  // already closed here, whose number is -1.
  while (out_read.valid() || in_write.valid()) {
    pollfd fds[2] = {{out_read.get(), POLLIN, 0}, {in_write.get(), POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      read_err = errno;
      break;
    }
    if (fds[1].revents != 0 && !Feed(in_write.get(), piece, next, write_err) &&
        in_write.Close() != 0 && write_err == 0) {
      write_err = errno;
    }
    if (fds[0].revents != 0) {
      ssize_t n = read(out_read.get(), buf, sizeof buf);
      if (n > 0) {
        output.append(buf, static_cast<size_t>(n));
      } else if (n == 0) {
        out_read.Close();
      } else if (errno != EINTR && errno != EAGAIN) {
        read_err = errno;
        break;
      }
    }
  }
  // Whatever happened above, the child sees the end of its input and is
  // waited for.
  if (in_write.valid() && in_write.Close() != 0 && write_err == 0) write_err = errno;
  out_read.Close();
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Fail("wait", errno);
  }

  if (WIFSIGNALED(status)) {
    return std::unexpected(
        ProcError{*program + ": killed by signal " + std::to_string(WTERMSIG(status))});
  }
  if (WEXITSTATUS(status) != 0) {
    return std::unexpected(
        ProcError{*program + ": exit status " + std::to_string(WEXITSTATUS(status))});
  }
  if (write_err != 0) return Fail("write", write_err);
  if (read_err != 0) return Fail("read", read_err);
  return output;
}

std::expected<std::string, ProcError> Fuzz(const InputSource& next) {
  // The user's FZF_DEFAULT_OPTS come first and the command line after, where
  // the later option wins: every option of theirs that would change which
  // lines are offered or what the answer holds is turned off again, and the
  // rest (the look, the search, the keys) stays theirs. The candidates and
  // the answer are then plain lines, one chosen line in the answer.
  static const std::vector<std::string> kCommand = {
      "fzf",
      "-0",
      "-1",
      "--no-multi",        // one line, not each line marked
      "--no-print-query",  // no query line before it
      "--no-expect",       // no key line before it
      "--no-print0",       // ended by a line feed, not a NUL
      "--no-read0",        // candidates split at line feeds, not NULs
      "--no-ansi",         // a colour sequence in a name is no colour, and stays in it
      "--header-lines=0",  // every line a candidate, none a header
  };
  return execRaw(next, kCommand);
}

}  // namespace fenk
