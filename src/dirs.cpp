#include "dirs.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "fd.h"
#include "log.h"
#include "mem.h"
#include "show.h"

namespace fenk {

bool IsDir(std::string_view path) {
  struct stat st;
  return stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CleanPath(std::string_view path) {
  std::string out = "/";
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view elem = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (elem.empty() || elem == ".") continue;
    if (elem == "..") {
      size_t last = out.rfind('/');
      out.resize(last == 0 ? 1 : last);  // at the root, ".." stays there
      continue;
    }
    if (out.size() > 1) out.push_back('/');
    out.append(elem);
  }
  return out;
}

std::expected<std::string, int> WorkingDir() {
  struct stat dot, pwd;
  const char* env = getenv("PWD");
  if (env != nullptr && env[0] == '/' && stat(".", &dot) == 0 && stat(env, &pwd) == 0 &&
      dot.st_dev == pwd.st_dev && dot.st_ino == pwd.st_ino) {
    return env;
  }
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return std::unexpected(errno);
  std::string dir(cwd);
  free(cwd);
  return dir;
}

namespace {

// Calls work(from, to) on ranges that together cover [0, count): all on the
// caller's thread when the count is small, else shared with up to three
// more threads (one per processor), each taking the next range as it
// finishes one. A thread that cannot be started leaves its share to the
// others.
void ForEachSplit(size_t count, const std::function<void(size_t, size_t)>& work) {
  constexpr size_t kRange = 256;
  size_t threads = std::min<size_t>({std::thread::hardware_concurrency(), 4, count / 1024});
  if (threads < 2) {
    work(0, count);
    return;
  }
  std::atomic<size_t> next{0};
  auto take = [&] {
    for (size_t from; (from = next.fetch_add(kRange)) < count;) {
      work(from, std::min(from + kRange, count));
    }
  };
  std::vector<std::thread> helpers;
  for (size_t k = 1; k < threads; ++k) {
    try {
      helpers.emplace_back(take);
    } catch (const std::system_error&) {
      break;
    }
  }
  take();
  for (std::thread& t : helpers) t.join();
}

}  // namespace

std::optional<ConfigSelection> FindDirs(std::string_view path) {
  std::string full;
  if (!path.empty() && path[0] == '/') {
    full = CleanPath(path);
  } else {
    const auto wd = WorkingDir();
    if (!wd) {
      LogLine("open " + Shown(path) + ": " + ErrorText(wd.error()));
      return std::nullopt;
    }
    full = CleanPath(*wd + "/" + std::string(path));
  }
  Fd dir(open(full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) {
    LogLine("open " + Shown(full) + ": " + ErrorText(errno));
    return std::nullopt;
  }

  ConfigSelection table;
  // Each entry's path is the directory's, a slash (none after the root) and
  // the name; names hold no slash, so the result is clean already. A NUL
  // after each copy lets the name serve a status call later.
  std::string entry = full;
  if (entry != "/") entry.push_back('/');
  const size_t prefix = entry.size();

  // The entry's type from the listing spares most status calls: an entry
  // listed as a directory (not a link) is one, and anything listed as neither
  // directory, link nor unknown is not. But a directory that may be read and
  // not searched lists its entries while every status call on them fails, and
  // then they are left out: the first entry listed as a directory is checked
  // with a status call, and until one such check succeeds every entry is.
  // Links and entries of unknown type are checked after the listing.
  bool searchable = false;
  // Whether a path may hold a line feed: then the table looks for one in
  // each, as it needs to know. Otherwise it is spared the search.
  bool line_feed = entry.find('\n') != std::string::npos;
  std::vector<std::string_view, BigAllocator<std::string_view>> found;  // in the listing's order
  std::vector<size_t, BigAllocator<size_t>> unsettled;                  // indices into found
  alignas(8) char buf[1 << 16];
  for (;;) {
    ssize_t n = getdents64(dir.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) LogLine("read " + Shown(full) + ": " + ErrorText(errno));
    if (n <= 0) break;  // the end, or a failure: keep what was listed
    for (ssize_t off = 0; off < n;) {
      auto* d = reinterpret_cast<const dirent64*>(buf + off);
      off += d->d_reclen;
      const char* name = d->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      const unsigned char type = d->d_type;
      if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) continue;
      if (type == DT_DIR && !searchable) {
        struct stat st;
        if (fstatat(dir.get(), name, &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
        searchable = true;
      }
      if (type != DT_DIR) unsettled.push_back(found.size());
      entry.resize(prefix);
      // The name's length, noticing a line feed on the way.
      const char* end = strchrnul(name, '\n');
      if (*end != '\0') {
        line_feed = true;
        end += strlen(end);
      }
      entry.append(name, end - name + 1);
      found.push_back(table.Copy(entry).substr(0, entry.size() - 1));
    }
  }

  // The status follows links: a link to a directory counts.
  std::vector<char> is_dir(unsettled.size());
  ForEachSplit(unsettled.size(), [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      struct stat st;
      const char* name = found[unsettled[i]].data() + prefix;
      is_dir[i] = fstatat(dir.get(), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
  });
  for (size_t i = 0; i < unsettled.size(); ++i) {
    if (!is_dir[i]) found[unsettled[i]] = {};
  }
  for (std::string_view path : found) {
    if (path.empty()) continue;
    if (line_feed) {
      table.Append(path, path);
    } else {
      table.AppendWithoutLineFeed(path, path);
    }
  }
  table.Merge();
  return table;
}

}  // namespace fenk
