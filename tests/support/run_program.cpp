#include "run_program.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool withStderr,
                      const std::function<void()>& inChild) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (withStderr) dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (inChild) inChild();
    std::vector<std::string> copies = args;
    copies.insert(copies.begin(), program);
    std::vector<char*> argv;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  ProgramRun result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
