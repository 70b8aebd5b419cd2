#include "config.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>

#include "log.h"

namespace fenk {

namespace {

// The longest line, counted without its line feed.
constexpr size_t kMaxLine = 65535;
// The size of one read buffer; it is kept by the table when entries point into it.
constexpr size_t kBlock = 1 << 20;
// The smallest block that Copy allocates.
constexpr size_t kCopyBlock = 64 << 10;

size_t Hash(std::string_view s) { return std::hash<std::string_view>{}(s); }

// Adds the entry of one line, its line feed already removed. Says whether
// the table now points into the line.
bool AddLine(ConfigSelection& table, const char* p, size_t n) {
  if (n > 0 && p[n - 1] == '\r') --n;
  if (n == 0 || p[0] == '#') return false;
  std::string_view line(p, n);
  size_t bar = line.find('|');
  if (bar == std::string_view::npos) {
    // A bare line is an entry of its own, so that a plain list of paths
    // (say, the output of find) can be piped in.
    table.Set(line, line);
    return true;
  }
  std::string_view name = line.substr(0, bar);
  std::string_view value = line.substr(bar + 1);
  value = value.substr(0, value.find('|'));
  table.Set(name, value);
  return true;
}

std::string Lower(const char* text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

void ConfigSelection::Set(std::string_view name, std::string_view value) {
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  size_t mask = slots_.size() - 1;
  for (size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
    uint32_t slot = slots_[i];
    if (slot == 0) {
      entries_.push_back({name, value});
      slots_[i] = static_cast<uint32_t>(entries_.size());
      return;
    }
    Entry& e = entries_[slot - 1];
    if (e.name == name) {
      e.value = value;
      return;
    }
  }
}

const std::string_view* ConfigSelection::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  size_t mask = slots_.size() - 1;
  for (size_t i = Hash(name) & mask;; i = (i + 1) & mask) {
    uint32_t slot = slots_[i];
    if (slot == 0) return nullptr;
    const Entry& e = entries_[slot - 1];
    if (e.name == name) return &e.value;
  }
}

void ConfigSelection::Grow() {
  std::vector<uint32_t> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
  size_t mask = slots.size() - 1;
  for (size_t k = 0; k < entries_.size(); ++k) {
    size_t i = Hash(entries_[k].name) & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = static_cast<uint32_t>(k + 1);
  }
  slots_.swap(slots);
}

std::string_view ConfigSelection::Copy(std::string_view bytes) {
  if (bytes.size() > free_size_) {
    size_t size = bytes.size() > kCopyBlock ? bytes.size() : kCopyBlock;
    blocks_.emplace_back(new char[size]);
    free_ = blocks_.back().get();
    free_size_ = size;
  }
  char* copy = free_;
  if (!bytes.empty()) memcpy(copy, bytes.data(), bytes.size());
  free_ += bytes.size();
  free_size_ -= bytes.size();
  return {copy, bytes.size()};
}

void ConfigSelection::Keep(std::unique_ptr<char[]> block) { blocks_.push_back(std::move(block)); }

std::string GetConfigPath() {
  const char* home = getenv("HOME");
  if (home == nullptr || *home == '\0') return "/dev/null";
  return std::string(home) + "/.config/fenk/list";
}

ConfigSelection ReadConfig(int in, std::string_view name) {
  return ReadConfigFrom(
      [in](char* buf, size_t len) {
        ssize_t n;
        do n = read(in, buf, len);
        while (n < 0 && errno == EINTR);
        return n;
      },
      name);
}

ConfigSelection ReadConfigFrom(const std::function<ssize_t(char*, size_t)>& read,
                               std::string_view name) {
  ConfigSelection table;
  std::unique_ptr<char[]> block(new char[kBlock]);
  size_t start = 0;     // the first byte of the line not yet taken
  size_t len = 0;       // the bytes in the block
  bool stored = false;  // whether entries point into the block
  for (;;) {
    if (len == kBlock) {
      // Full: carry the unfinished line over into a fresh block, and keep
      // this one only if entries point into it.
      std::unique_ptr<char[]> next(new char[kBlock]);
      memcpy(next.get(), block.get() + start, len - start);
      len -= start;
      start = 0;
      if (stored) table.Keep(std::move(block));
      stored = false;
      block = std::move(next);
    }
    ssize_t n = read(block.get() + len, kBlock - len);
    if (n <= 0) {
      int err = errno;
      // The end of the stream, or a failed read, ends the last line.
      if (len > start) stored |= AddLine(table, block.get() + start, len - start);
      if (n < 0) LogLine("read " + std::string(name) + ": " + Lower(strerror(err)));
      break;
    }
    len += static_cast<size_t>(n);
    const char* p = block.get();
    while (const void* lf = memchr(p + start, '\n', len - start)) {
      size_t end = static_cast<const char*>(lf) - p;
      if (end - start > kMaxLine) break;
      stored |= AddLine(table, p + start, end - start);
      start = end + 1;
    }
    if (len - start > kMaxLine) {
      LogLine("line reader: token too long");
      break;
    }
  }
  if (stored) table.Keep(std::move(block));
  return table;
}

}  // namespace fenk
