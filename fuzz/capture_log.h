#ifndef FENK_FUZZ_CAPTURE_LOG_H_
#define FENK_FUZZ_CAPTURE_LOG_H_

#include <string>

namespace fenk_fuzz {

// The messages of the log lines written since it was last cleared, each
// followed by a line feed; the fuzz targets link capture_log.cpp in place of
// the real logger, so that standard error stays libFuzzer's.
extern std::string log_lines;

}  // namespace fenk_fuzz

#endif  // FENK_FUZZ_CAPTURE_LOG_H_
