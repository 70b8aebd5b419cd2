// Fuzzes ReadConfigFrom: any byte stream, delivered in reads of random sizes,
// perhaps cut short by a read error, against a model of the list format that
// takes the stream line by line.
//
// The input's last bytes choose how the rest is delivered. Its pattern may be
// repeated up to a few megabytes, so that lines near the length limit and
// streams longer than one read buffer come about.

#include <errno.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <string.h>
#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "capture_log.h"
#include "config.h"

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

void Check(bool ok) {
  if (!ok) abort();
}

// What reading `stream` should give when a read fails at byte `fail_at`
// (kNone: never): the entries in the order their names first came, each
// with its last value, and the log message, if any.
struct Model {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  std::string log;

  Model(std::string_view stream, size_t fail_at) {
    std::unordered_map<std::string_view, size_t> index;
    std::string_view rest = stream.substr(0, std::min(fail_at, stream.size()));
    for (size_t number = 1; !rest.empty(); ++number) {
      size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      // 65,535 bytes at most before the line feed, a carriage return counted.
      if (line.size() > 65535) {
        log = "read /dev/stdin: line " + std::to_string(number) + ": token too long";
        return;
      }
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty() || line[0] == '#') continue;
      size_t bar = line.find('|');
      std::string_view name = line.substr(0, bar);
      std::string_view value = line;  // a line without "|" is both name and value
      if (bar != std::string_view::npos) {
        std::string_view fields = line.substr(bar + 1);
        value = fields.substr(0, fields.find('|'));
      }
      auto [it, added] = index.try_emplace(name, entries.size());
      if (added) {
        entries.emplace_back(name, value);
      } else {
        entries[it->second].second = value;
      }
    }
    if (fail_at != kNone) log = "read /dev/stdin: input/output error";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int hint_kind = in.ConsumeIntegralInRange(0, 3);
  // One input in 64 is repeated, as the longer streams are much slower.
  const bool repeats = in.ConsumeIntegralInRange(0, 63) == 0;
  const size_t repeat_to = repeats ? in.ConsumeIntegralInRange<size_t>(0, 3 << 20) : 0;
  const bool fails = in.ConsumeBool();
  const uint32_t fail_pick = in.ConsumeIntegral<uint32_t>();
  uint64_t rng = in.ConsumeIntegral<uint32_t>() | uint64_t{1} << 40;
  const int max_read_bits = in.ConsumeIntegralInRange(0, 22);
  std::string stream = in.ConsumeRemainingBytesAsString();
  if (!stream.empty() && stream.size() < repeat_to) {
    stream.reserve(repeat_to);
    while (stream.size() < repeat_to) {
      stream.append(stream, 0, std::min(stream.size(), repeat_to - stream.size()));
    }
  }
  const size_t fail_at = fails ? fail_pick % (stream.size() + 1) : kNone;
  const size_t hints[] = {0, stream.size(), stream.size() / 2, stream.size() * 2 + 1};

  size_t pos = 0;
  auto read = [&](char* buf, size_t len) -> ssize_t {
    Check(len > 0);  // a read of nothing would look like the end
    if (pos == fail_at) {
      errno = EIO;
      return -1;
    }
    rng ^= rng << 13, rng ^= rng >> 7, rng ^= rng << 17;
    // No more than about a thousand reads: a long stream in tiny reads
    // would only slow the fuzzing down.
    size_t n = std::max(1 + rng % (size_t{1} << max_read_bits), stream.size() >> 10);
    n = std::min({n, len, stream.size() - pos, (fail_at == kNone ? stream.size() : fail_at) - pos});
    memcpy(buf, stream.data() + pos, n);
    pos += n;
    return static_cast<ssize_t>(n);
  };
  fenk_fuzz::log_lines.clear();
  fenk::ConfigSelection table = fenk::ReadConfigFrom(read, "/dev/stdin", hints[hint_kind]);

  Model want(stream, fail_at);
  Check(fenk_fuzz::log_lines == (want.log.empty() ? "" : want.log + "\n"));
  Check(table.size() == want.entries.size());
  size_t i = 0;
  for (const auto& e : table.entries()) {
    Check(e.name == want.entries[i].first && e.value == want.entries[i].second);
    ++i;
  }
  for (const auto& [name, value] : want.entries) {
    auto found = table.Find(name);
    Check(found && *found == value);
    Check(!table.Find(std::string(name) + "\n"));  // no name holds a line feed
  }
  return 0;
}
