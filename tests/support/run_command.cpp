/*
 * Starts a program with fork and execve and talks to it over pipes. RunCommand prepares the pipes,
 * arguments and environment, forks, and closes the child's ends; Exchange then moves input and
 * output in one poll loop under a single deadline. A program still holding its output open at the
 * deadline is killed, and in either case it is reaped before the result is returned.
 */
#include "support/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace qx415::testing {

namespace {

// The two ends of a pipe, with -1 for an end that is closed or was never opened. Closing sets the
// end to -1, so closing twice does no harm. There is no destructor: each path through RunCommand
// has to close what it opened.
struct Pipe {
  int read = -1, write = -1;
  bool Open() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Without this the program would inherit the write end of its own input pipe and never see the
    // end of its input.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    read = fds[0];
    write = fds[1];
    return true;
  }
  void CloseBoth() {
    Close(read);
    Close(write);
  }
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The test's environment with `overrides` set on top, made before the
// fork: the child only calls async-signal-safe functions.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool overridden = false;
    // The '=' must follow the name directly: an override of TERM drops "TERM=xterm" but keeps
    // "TERMINFO=/x". The size test comes first so that the index stays inside the entry.
    for (const auto& [name, value] : overrides)
      overridden = overridden || (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                                  entry[name.size()] == '=');
    if (!overridden) env.emplace_back(entry);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

// The pointers lead into `words`, which must stay alive and unchanged until execve; the null at
// the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Feeds `input` to the child's standard input while collecting its output,
// until both output pipes close or `limit_ms` pass.
bool Exchange(int& in_fd, int& out_fd, int& err_fd, std::string_view input, int limit_ms, std::string& out,
              std::string& err) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  size_t written = 0;
  if (input.empty()) Pipe::Close(in_fd);
  char buf[1 << 16];
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    auto watch = [&](int fd, short events) {
      // Closed ends are left out, so positions in fds shift and the loop below tells pipes apart
      // by descriptor. revents starts at 0, so a poll broken off by a signal leads to no reads or
      // writes.
      if (fd >= 0) fds[n++] = pollfd{fd, events, 0};
    };
    watch(in_fd, POLLOUT);
    watch(out_fd, POLLIN);
    watch(err_fd, POLLIN);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (poll(fds, nfds_t(n), static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      const int fd = fds[i].fd;
      if (fd == in_fd) {
        const ssize_t k = write(in_fd, input.data() + written, input.size() - written);
        if (k > 0) written += static_cast<size_t>(k);
        if (k < 0 && errno != EAGAIN) written = input.size();  // the child stopped reading
        // Closing the pipe is what tells the program that its input has ended.
        if (written == input.size()) Pipe::Close(in_fd);
      } else {
        const ssize_t k = read(fd, buf, sizeof buf);
        if (k > 0) {
          (fd == out_fd ? out : err).append(buf, static_cast<size_t>(k));
        } else if (k == 0 || errno != EAGAIN) {
          // End of file comes when every holder of the write end has closed it, so a process the
          // program left behind can keep the loop going up to the limit.
          Pipe::Close(fd == out_fd ? out_fd : err_fd);
        }
      }
    }
  }
  Pipe::Close(in_fd);
  return true;
}

}  // namespace

CommandRun RunCommand(const std::string& path, const std::vector<std::string>& args,
                      const CommandOptions& options) {
  CommandRun run;
  // Our end of the input pipe must not raise SIGPIPE in the test process
  // when the program exits without reading its input; the program itself
  // gets the default back.
  static const bool pipe_signal_ignored = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)pipe_signal_ignored;
  Pipe in, out, err;
  if (!out.Open() || !err.Open() || (options.input && !in.Open())) {
    in.CloseBoth();
    out.CloseBoth();
    err.CloseBoth();
    return run;
  }
  std::vector<std::string> words{options.argv0.empty() ? path : options.argv0};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> env = Environment(options.env);
  std::vector<char*> envp = Pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    const int input = options.input ? in.read : open("/dev/null", O_RDONLY);
    dup2(input, 0);
    dup2(out.write, 1);
    dup2(err.write, 2);
    signal(SIGPIPE, SIG_DFL);
    execve(path.c_str(), argv.data(), envp.data());
    // Reached when execve fails; the caller sees exit code 127.
    _exit(127);
  }
  // While this process held the write ends open, the reads in Exchange would never reach end of
  // file.
  Pipe::Close(in.read);
  Pipe::Close(out.write);
  Pipe::Close(err.write);
  if (pid < 0) {
    in.CloseBoth();
    out.CloseBoth();
    err.CloseBoth();
    return run;
  }
  // A blocking write of a long input could stall here while the program itself is stuck writing
  // output nobody reads.
  if (in.write >= 0) SetNonBlocking(in.write);
  SetNonBlocking(out.read);
  SetNonBlocking(err.read);
  run.finished = Exchange(in.write, out.read, err.read, options.input.value_or(""), options.limit_ms, run.out,
                          run.err);
  // The kill has to come before waitpid, which would otherwise wait for a hung program.
  if (!run.finished) kill(pid, SIGKILL);
  in.CloseBoth();
  out.CloseBoth();
  err.CloseBoth();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace qx415::testing
