#ifndef FENK_CONFIG_H_
#define FENK_CONFIG_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mem.h"

namespace fenk {

// A table from name to value, both arbitrary byte strings under 4 GiB. Setting
// a name that is already present replaces its value. Iteration visits every
// entry once, in the order the names were first set. The table owns the bytes
// it refers to.
class ConfigSelection {
 private:
  // An entry as stored, in 16 bytes: the value is the name itself, or follows
  // the name and one separator byte (as in a list line).
  struct Stored {
    static constexpr uint32_t kSameAsName = 0xffffffff;
    const char* name;
    uint32_t name_size;
    uint32_t value_size;
  };

 public:
  // An entry as seen from outside: views into memory that the table owns.
  struct Entry {
    std::string_view name;
    std::string_view value;
  };

  // The entries in first-set order, as a random-access range of Entry values.
  class Entries {
   public:
    class iterator {
     public:
      explicit iterator(const Stored* p) : p_(p) {}
      Entry operator*() const { return Get(*p_); }
      iterator& operator++() {
        ++p_;
        return *this;
      }
      bool operator==(const iterator&) const = default;

     private:
      const Stored* p_;
    };
    explicit Entries(std::span<const Stored> s) : s_(s) {}
    size_t size() const { return s_.size(); }
    Entry operator[](size_t i) const { return Get(s_[i]); }
    iterator begin() const { return iterator(s_.data()); }
    iterator end() const { return iterator(s_.data() + s_.size()); }

   private:
    std::span<const Stored> s_;
  };

  ConfigSelection() = default;
  ConfigSelection(ConfigSelection&&) = default;
  ConfigSelection& operator=(ConfigSelection&&) = default;

  // Stores `value` under `name`; both views must point into memory that this
  // table owns (see Copy and NewBlock), or outlive it. A value that neither
  // is the name nor follows it after one byte is copied together with it.
  void Set(std::string_view name, std::string_view value);

  // As Set, but only once Merge has run: until then the entry is held apart,
  // unseen by Find, size and entries. Appending many and merging once is
  // faster than setting them one by one, and sizes the table only once.
  void Append(std::string_view name, std::string_view value);

  // As Append, for a name known to hold no line feed (a list line's): the
  // name is not searched for one.
  void AppendWithoutLineFeed(std::string_view name, std::string_view value);

  // Takes in every appended entry, in order, as Set would have.
  void Merge();

  // Whether some name set or appended so far holds a line feed.
  bool NamesHoldLineFeeds() const { return line_feeds_; }

  // Copies `bytes` into storage owned by the table and returns a view of the copy.
  std::string_view Copy(std::string_view bytes);

  // A buffer of `size` bytes that the table owns until it is destroyed.
  char* NewBlock(size_t size);

  // The value stored under `name`, or nothing.
  std::optional<std::string_view> Find(std::string_view name) const;

  size_t size() const { return merged_; }
  bool empty() const { return merged_ == 0; }
  Entries entries() const { return Entries(std::span(entries_).first(merged_)); }

 private:
  struct BlockDeleter {
    size_t size;
    void operator()(char* p) const;
  };
  using Block = std::unique_ptr<char[], BlockDeleter>;

  static Entry Get(const Stored& s) {
    std::string_view name(s.name, s.name_size);
    if (s.value_size == Stored::kSameAsName) return {name, name};
    return {name, std::string_view(s.name + s.name_size + 1, s.value_size)};
  }
  Stored Store(std::string_view name, std::string_view value);
  void Reserve(size_t entries);
  size_t Home(uint64_t hash) const { return ((hash >> 32) * slots_.size()) >> 32; }

  // The merged entries, then those appended since.
  std::vector<Stored, BigAllocator<Stored>> entries_;
  size_t merged_ = 0;
  bool line_feeds_ = false;
  // Open addressing with linear probing: each slot holds the name's hash in
  // its upper half and the entry's index plus one in its lower, or 0. At most
  // three quarters are in use; growing adds half, so a table that fills up
  // entry by entry never holds twice the slots it needs.
  std::vector<uint64_t, BigAllocator<uint64_t>> slots_;
  std::vector<Block> blocks_;
  char* free_ = nullptr;  // the unused tail of the last block that Copy took
  size_t free_size_ = 0;
  size_t copy_block_ = 0;  // the size of the last block that Copy took
};

// The list file's path: $HOME followed by "/.config/fenk/list", or "/dev/null"
// when HOME is unset or empty. Nothing is checked on disk.
std::string GetConfigPath();

// Reads the list file at `path` (see GetConfigPath) with ReadConfig, and
// leaves it open until the process ends. Nothing when it cannot be opened:
// silently when it does not exist (or a folder on its way is not one), else
// after one log line, "read PATH: " and the error's text, as for a failing
// read.
std::optional<ConfigSelection> ReadListFile(const std::string& path);

// Reads a selection list from descriptor `in` to its end, without closing it.
// A read error or a line over 65,535 bytes stops the reading: one log line is
// written, "read NAME: " and the error's text, or "read NAME: line N: token
// too long" with N counting every line from 1 (NAME with its controls shown
// as signs, see Shown), and the entries before it are kept.
ConfigSelection ReadConfig(int in, std::string_view name);

// As ReadConfig, reading through `read`, which behaves as read(2) on a buffer:
// it returns the count of bytes read, 0 at the end, or -1 with errno set.
// `size_hint`, when not 0, is the stream's expected size, so that a regular
// file is read into one buffer.
ConfigSelection ReadConfigFrom(const std::function<ssize_t(char*, size_t)>& read,
                               std::string_view name, size_t size_hint = 0);

}  // namespace fenk

#endif  // FENK_CONFIG_H_
