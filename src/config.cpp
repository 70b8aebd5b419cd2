#include "config.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "log.h"

namespace fenk {

namespace {

// The longest line, counted without its line feed.
constexpr size_t kMaxLine = 65535;
// The size of one read buffer; the table keeps it when entries point into it.
constexpr size_t kBlock = size_t{2} << 20;
// The smallest block that Copy allocates.
constexpr size_t kCopyBlock = 64 << 10;

size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }

// Entry lines waiting to be stored, so that the table takes them in batches.
class Pending {
 public:
  explicit Pending(ConfigSelection& table) : table_(table) {}
  ~Pending() { Flush(); }

  // Takes one line, its line feed already removed. Says whether the table
  // will point into the line.
  bool AddLine(const char* p, size_t n) {
    if (n > 0 && p[n - 1] == '\r') --n;
    if (n == 0 || p[0] == '#') return false;
    std::string_view line(p, n);
    size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      // A bare line is an entry of its own, so that a plain list of paths
      // (say, the output of find) can be piped in.
      Add(line, line);
    } else {
      std::string_view value = line.substr(bar + 1);
      Add(line.substr(0, bar), value.substr(0, value.find('|')));
    }
    return true;
  }

  void Flush() {
    table_.SetMany(std::span(lines_, count_));
    count_ = 0;
  }

 private:
  void Add(std::string_view name, std::string_view value) {
    lines_[count_++] = {name, value};
    if (count_ == std::size(lines_)) Flush();
  }

  ConfigSelection& table_;
  ConfigSelection::Entry lines_[64];
  size_t count_ = 0;
};

std::string Lower(const char* text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

void ConfigSelection::Set(std::string_view name, std::string_view value) {
  SetHashed(name, value, Hash(name) & ~uint64_t{0xffffffff});
}

void ConfigSelection::SetMany(std::span<const Entry> entries) {
  // Hash a batch first and fetch its slots into the cache before probing
  // them, so that the cache misses of a large table overlap.
  constexpr size_t kBatch = 16;
  uint64_t hashes[kBatch];
  while (!entries.empty()) {
    size_t n = std::min(kBatch, entries.size());
    if ((entries_.size() + n) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t k = 0; k < n; ++k) {
      hashes[k] = Hash(entries[k].name) & ~uint64_t{0xffffffff};
      __builtin_prefetch(&slots_[(hashes[k] >> 32) & mask]);
    }
    for (size_t k = 0; k < n; ++k) SetHashed(entries[k].name, entries[k].value, hashes[k]);
    entries = entries.subspan(n);
  }
}

void ConfigSelection::SetHashed(std::string_view name, std::string_view value, uint64_t hash) {
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  for (size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) {
      entries_.push_back({name, value});
      slots_[i] = hash | entries_.size();
      return;
    }
    if ((slot & ~uint64_t{0xffffffff}) == hash) {
      Entry& e = entries_[(slot & 0xffffffff) - 1];
      if (e.name == name) {
        e.value = value;
        return;
      }
    }
  }
}

const std::string_view* ConfigSelection::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const uint64_t hash = Hash(name) & ~uint64_t{0xffffffff};
  const size_t mask = slots_.size() - 1;
  for (size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return nullptr;
    if ((slot & ~uint64_t{0xffffffff}) != hash) continue;
    const Entry& e = entries_[(slot & 0xffffffff) - 1];
    if (e.name == name) return &e.value;
  }
}

void ConfigSelection::Grow() {
  std::vector<uint64_t, BigAllocator<uint64_t>> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (uint64_t slot : slots_) {
    if (slot == 0) continue;
    size_t i = (slot >> 32) & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  slots_.swap(slots);
}

void ConfigSelection::BlockDeleter::operator()(char* p) const { FreeBig(p, size); }

char* ConfigSelection::NewBlock(size_t size) {
  blocks_.emplace_back(static_cast<char*>(AllocateBig(size)), BlockDeleter{size});
  return blocks_.back().get();
}

std::string_view ConfigSelection::Copy(std::string_view bytes) {
  if (bytes.size() > free_size_) {
    size_t size = bytes.size() > kCopyBlock ? bytes.size() : kCopyBlock;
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
  Pending pending(table);
  // One more byte than the hint, so that a file read whole meets its end
  // without another buffer.
  size_t size = size_hint + 1 > kBlock ? size_hint + 1 : kBlock;
  char* block = table.NewBlock(size);
  size_t start = 0;     // the first byte of the line not yet taken
  size_t len = 0;       // the bytes in the block
  bool stored = false;  // whether entries point into the block
  for (;;) {
    if (len == size) {
      // Full: carry the unfinished line over, into a fresh block when entries
      // point into this one, else to this one's start.
      char* next = stored ? table.NewBlock(size = kBlock) : block;
      memmove(next, block + start, len - start);
      len -= start;
      start = 0;
      block = next;
      stored = false;
    }
    ssize_t n = read(block + len, size - len);
    if (n <= 0) {
      int err = errno;
      // The end of the stream, or a failed read, ends the last line.
      if (len > start) pending.AddLine(block + start, len - start);
      if (n < 0) LogLine("read " + std::string(name) + ": " + Lower(strerror(err)));
      break;
    }
    len += static_cast<size_t>(n);
    while (const void* lf = memchr(block + start, '\n', len - start)) {
      size_t end = static_cast<const char*>(lf) - block;
      if (end - start > kMaxLine) break;
      stored |= pending.AddLine(block + start, end - start);
      start = end + 1;
    }
    if (len - start > kMaxLine) {
      LogLine("line reader: token too long");
      break;
    }
  }
  pending.Flush();
  return table;
}

}  // namespace fenk
