#ifndef FENK_TTY_H_
#define FENK_TTY_H_

namespace fenk {

// True when standard input is anything but a character device (a pipe, a
// file, a socket, a directory...). False when its status cannot be had, so
// that the list file is used.
bool InputHasData();

// True when standard input is a pipe.
bool InputIsPipe();

// True when standard input is no terminal and this process is outside the
// foreground process group of its controlling terminal: "cmd | dir" at
// tcsh's prompt, where tcsh gives the terminal to cmd, so that the finder
// could not read it. False without a controlling terminal.
bool OutsideForeground();

}  // namespace fenk

#endif  // FENK_TTY_H_
