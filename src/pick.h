#ifndef FENK_PICK_H_
#define FENK_PICK_H_

#include "config.h"

namespace fenk {

// Offers the names of `config` (nothing when absent) in fzf, one line each,
// and, on a choice, writes the chosen entry's value as the run's answer
// (WriteAnswer: standard output) with no line break. A name holding a line
// feed is shown with U+240A in its place. The answer, less its line feed, is
// looked up as it stands, then trimmed of white space. Every failure writes
// nothing. A standard output whose reader is gone ends the process by
// SIGPIPE.
void Selector(const ConfigSelection* config);

}  // namespace fenk

#endif  // FENK_PICK_H_
