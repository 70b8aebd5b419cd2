#ifndef FENK_TTY_H_
#define FENK_TTY_H_

namespace fenk {

// True when standard input is anything but a character device (a pipe, a
// file, a socket, a directory...). False when its status cannot be had, so
// that the list file is used.
bool InputHasData();

}  // namespace fenk

#endif  // FENK_TTY_H_
