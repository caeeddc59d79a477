#pragma once
// Runs an action in a child process, for what ends a process (a signal, a
// file-size limit) or measures one (its peak memory).

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace support {

// The wait status of a child that runs `action` and then exits with the
// status it returns; a signal may end it first.
template <typename Action>
int statusOfChild(Action&& action) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) ::_exit(action());
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return status;
}

inline bool endedBySignal(int status, int signal) {
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

inline bool exitedWith(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

}  // namespace support
