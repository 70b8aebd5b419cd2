#include "config.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "log.h"
#include "show.h"

namespace fenk {

namespace {

// The longest line, counted without its line feed.
constexpr size_t kMaxLine = 65535;
// The size of one read buffer; the table keeps it when entries point into it.
constexpr size_t kBlock = size_t{2} << 20;
// The largest file read into one buffer of its size; larger ones (or sparse
// ones that only claim to be) go through buffers of kBlock.
constexpr size_t kWhole = size_t{1} << 30;
// The first block that Copy allocates; each next one is twice as large, up
// to kBlock, so that many copies end up in few large pages.
constexpr size_t kCopyBlock = 64 << 10;

size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }

// Takes one line, its line feed already removed, into `table` (to be merged).
// Says whether the table will point into the line.
bool AddLine(ConfigSelection& table, const char* p, size_t n) {
  if (n > 0 && p[n - 1] == '\r') --n;
  if (n == 0 || p[0] == '#') return false;
  std::string_view line(p, n);
  size_t bar = line.find('|');
  if (bar == std::string_view::npos) {
    // A bare line is an entry of its own, so that a plain list of paths
    // (say, the output of find) can be piped in.
    table.AppendWithoutLineFeed(line, line);
  } else {
    std::string_view value = line.substr(bar + 1);
    table.AppendWithoutLineFeed(line.substr(0, bar), value.substr(0, value.find('|')));
  }
  return true;
}

// Logs that reading the stream `name` failed with the error number `err`.
void LogReadFailure(std::string_view name, int err) {
  LogLine("read " + Shown(name) + ": " + ErrorText(err));
}

}  // namespace

void ConfigSelection::Set(std::string_view name, std::string_view value) {
  Append(name, value);
  Merge();
}

void ConfigSelection::Append(std::string_view name, std::string_view value) {
  if (!line_feeds_ && !name.empty() && memchr(name.data(), '\n', name.size()) != nullptr) {
    line_feeds_ = true;
  }
  AppendWithoutLineFeed(name, value);
}

void ConfigSelection::AppendWithoutLineFeed(std::string_view name, std::string_view value) {
  entries_.push_back(Store(name, value));
}

void ConfigSelection::Merge() {
  Reserve(entries_.size());
  const size_t count = slots_.size();
  // Hash a batch first and fetch its slots into the cache before probing
  // them, so that the cache misses of a large table overlap. Entries move
  // down over the duplicates merged away.
  constexpr size_t kBatch = 16;
  uint64_t hashes[kBatch];
  size_t to = merged_;
  for (size_t from = merged_; from < entries_.size(); from += kBatch) {
    const size_t n = std::min(kBatch, entries_.size() - from);
    for (size_t k = 0; k < n; ++k) {
      const Stored& e = entries_[from + k];
      hashes[k] = Hash(std::string_view(e.name, e.name_size)) & ~uint64_t{0xffffffff};
      __builtin_prefetch(&slots_[Home(hashes[k])]);
    }
    for (size_t k = 0; k < n; ++k) {
      const Stored e = entries_[from + k];
      const std::string_view name(e.name, e.name_size);
      for (size_t i = Home(hashes[k]);; i = i + 1 == count ? 0 : i + 1) {
        const uint64_t slot = slots_[i];
        if (slot == 0) {
          entries_[to++] = e;
          slots_[i] = hashes[k] | to;
          break;
        }
        if ((slot & ~uint64_t{0xffffffff}) != hashes[k]) continue;
        Stored& old = entries_[(slot & 0xffffffff) - 1];
        if (std::string_view(old.name, old.name_size) == name) {
          // The later entry's value wins; its name holds the same bytes.
          old = e;
          break;
        }
      }
    }
  }
  entries_.resize(to);
  merged_ = to;
}

ConfigSelection::Stored ConfigSelection::Store(std::string_view name, std::string_view value) {
  if (name.size() >= Stored::kSameAsName || value.size() >= Stored::kSameAsName) {
    Fatal("entry too large");
  }
  const auto size = static_cast<uint32_t>(name.size());
  if (value.data() == name.data() && value.size() == name.size()) {
    return {name.data(), size, Stored::kSameAsName};
  }
  if (value.data() != name.data() + name.size() + 1) {
    // Kept as name, one separator byte and value, as a list line holds them.
    std::string joined;
    joined.reserve(name.size() + 1 + value.size());
    joined.append(name).push_back('|');
    joined.append(value);
    name = Copy(joined).substr(0, name.size());
  }
  return {name.data(), size, static_cast<uint32_t>(value.size())};
}

std::optional<std::string_view> ConfigSelection::Find(std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  const uint64_t hash = Hash(name) & ~uint64_t{0xffffffff};
  const size_t count = slots_.size();
  for (size_t i = Home(hash);; i = i + 1 == count ? 0 : i + 1) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return std::nullopt;
    if ((slot & ~uint64_t{0xffffffff}) != hash) continue;
    Entry e = Get(entries_[(slot & 0xffffffff) - 1]);
    if (e.name == name) return e.value;
  }
}

void ConfigSelection::Reserve(size_t entries) {
  if (entries * 4 <= slots_.size() * 3) return;
  size_t count = std::max({size_t{64}, entries / 3 * 4 + 4, slots_.size() / 2 * 3});
  std::vector<uint64_t, BigAllocator<uint64_t>> slots(count, 0);
  slots_.swap(slots);
  for (uint64_t slot : slots) {
    if (slot == 0) continue;
    size_t i = Home(slot);
    while (slots_[i] != 0) i = i + 1 == count ? 0 : i + 1;
    slots_[i] = slot;
  }
}

void ConfigSelection::BlockDeleter::operator()(char* p) const { FreeBig(p, size); }

char* ConfigSelection::NewBlock(size_t size) {
  blocks_.emplace_back(static_cast<char*>(AllocateBig(size)), BlockDeleter{size});
  return blocks_.back().get();
}

std::string_view ConfigSelection::Copy(std::string_view bytes) {
  if (bytes.size() > free_size_) {
    copy_block_ = copy_block_ == 0 ? kCopyBlock : std::min(copy_block_ * 2, kBlock);
    size_t size = std::max(bytes.size(), copy_block_);
    free_ = NewBlock(size);
    free_size_ = size;
  }
  char* copy = free_;
  if (!bytes.empty()) memcpy(copy, bytes.data(), bytes.size());
  free_ += bytes.size();
  free_size_ -= bytes.size();
  return {copy, bytes.size()};
}

std::string GetConfigPath() {
  const char* home = getenv("HOME");
  if (home == nullptr || *home == '\0') return "/dev/null";
  return std::string(home) + "/.config/fenk/list";
}

std::optional<ConfigSelection> ReadListFile(const std::string& path) {
  // Left open until the process ends; close-on-exec keeps it from the finder.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file, or no folder it could be in, is the first run's list: empty.
    if (errno != ENOENT && errno != ENOTDIR) LogReadFailure(path, errno);
    return std::nullopt;
  }
  return ReadConfig(fd, path);
}

ConfigSelection ReadConfig(int in, std::string_view name) {
  struct stat st;
  size_t hint = fstat(in, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
  return ReadConfigFrom(
      [in](char* buf, size_t len) {
        ssize_t n;
        do n = read(in, buf, len);
        while (n < 0 && errno == EINTR);
        return n;
      },
      name, hint);
}

ConfigSelection ReadConfigFrom(const std::function<ssize_t(char*, size_t)>& read,
                               std::string_view name, size_t size_hint) {
  ConfigSelection table;
  // A file of known size is read whole into a buffer one byte larger, so that
  // it meets its end without another (and a small list costs a small buffer).
  size_t size = size_hint > 0 && size_hint < kWhole ? size_hint + 1 : kBlock;
  char* block = table.NewBlock(size);
  size_t start = 0;     // the first byte of the line not yet taken
  size_t scan = 0;      // where the search for its line feed goes on
  size_t len = 0;       // the bytes in the block
  bool stored = false;  // whether entries point into the block
  size_t lines = 0;     // the lines taken so far, comments and empty ones included
  for (;;) {
    if (len == size) {
      // Full: carry the unfinished line over, into a fresh block when entries
      // point into this one, else to this one's start.
      // A file that grew past its size, or a line as long as a small
      // buffer, moves on to a full-sized one.
      char* next = stored || size < kBlock ? table.NewBlock(size = kBlock) : block;
      memmove(next, block + start, len - start);
      len -= start;
      scan -= start;
      start = 0;
      block = next;
      stored = false;
    }
    // At most kBlock at a time, so that an over-long line is noticed early.
    ssize_t n = read(block + len, std::min(size - len, kBlock));
    if (n <= 0) {
      int err = errno;
      // The end of the stream, or a failed read, ends the last line.
      if (len > start) AddLine(table, block + start, len - start);
      if (n < 0) LogReadFailure(name, err);
      break;
    }
    len += static_cast<size_t>(n);
    while (const void* lf = memchr(block + scan, '\n', len - scan)) {
      size_t end = static_cast<const char*>(lf) - block;
      if (end - start > kMaxLine) break;
      stored |= AddLine(table, block + start, end - start);
      ++lines;
      start = scan = end + 1;
    }
    scan = len;
    if (len - start > kMaxLine) {
      LogLine("read " + Shown(name) + ": line " + std::to_string(lines + 1) + ": token too long");
      break;
    }
  }
  table.Merge();
  return table;
}

}  // namespace fenk
