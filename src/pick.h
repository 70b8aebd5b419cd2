#ifndef FENK_PICK_H_
#define FENK_PICK_H_

#include "config.h"

namespace fenk {

// Offers the names of `config` (nothing when absent) in fzf and, on a choice,
// writes the chosen entry's value to standard output with no line break. Every
// failure writes nothing. A standard output whose reader is gone ends the
// process by SIGPIPE.
void Selector(const ConfigSelection* config);

}  // namespace fenk

#endif  // FENK_PICK_H_
