/*
 * Keeps the replay text of the running stream in a fixed buffer and prints it to stderr when the
 * process dies, by a crash signal, through the sanitizer's death callback or over the wall-clock
 * limit. A length of zero means that no stream is armed and keeps the handlers silent. Arm and
 * Disarm both change the generation number, which tells the watcher thread that the stream it was
 * timing is over. The buffer and the saved handlers are shared by the whole process, so only one
 * guard may exist at a time.
 */
#include "reliability/monkey_guard.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QX415_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define QX415_SANITIZED 1
#endif
#endif

namespace qx415::monkey {

namespace {

// What the handlers print: set before each stream, read only when the
// process is about to end. The buffer is fixed, so that a handler never
// meets memory that is being reallocated.
constexpr size_t kReportSize = 1 << 17;
char g_report[kReportSize];
volatile sig_atomic_t g_report_length = 0;

// Uses write, which a signal handler may call, and loops because it can take only part of the
// text; an error ends the attempt.
void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void WriteReport(const char* why) {
  WriteAll(why, std::strlen(why));
  WriteAll(g_report, static_cast<size_t>(g_report_length));
}

#ifdef QX415_SANITIZED
void OnSanitizerDeath() {
  if (g_report_length > 0) WriteReport("monkey: a sanitizer stopped the stream below\n");
}
#else
// The signal is blocked while its handler runs, so the raised one takes effect on return, and the
// process still dies of the original signal.
void OnCrashSignal(int sig) {
  if (g_report_length > 0) WriteReport("monkey: the stream below crashed\n");
  signal(sig, SIG_DFL);
  raise(sig);
}
#endif

// A sanitized build leaves the crash signals to the sanitizer, which
// reports them and then calls its death callback.
#ifndef QX415_SANITIZED
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_saved[std::size(kCrashSignals)];
#endif

void InstallHandlers() {
#ifdef QX415_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerDeath);
#else
  struct sigaction sa {};
  sa.sa_handler = OnCrashSignal;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &g_saved[i]);
#endif
}

void RemoveHandlers() {
#ifdef QX415_SANITIZED
  __sanitizer_set_death_callback(nullptr);
#else
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &g_saved[i], nullptr);
#endif
}

}  // namespace

StreamGuard::StreamGuard(std::chrono::seconds wall_limit) : limit_(wall_limit), thread_([this] { Watch(); }) {
  InstallHandlers();
}

StreamGuard::~StreamGuard() {
  RemoveHandlers();
  g_report_length = 0;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The flag is set under the mutex, so the watcher cannot miss it between its test and its sleep.
  changed_.notify_one();
  thread_.join();
}

void StreamGuard::Arm(const std::string& report) {
  std::lock_guard lock(mutex_);
  // Zero while the copy is under way, so that a crash in the middle prints no half-written script.
  g_report_length = 0;
  const size_t n = report.size() < kReportSize ? report.size() : kReportSize;
  std::memcpy(g_report, report.data(), n);
  g_report_length = static_cast<sig_atomic_t>(n);
  armed_ = true;
  ++generation_;
  changed_.notify_one();
}

// Needs no notify: the watcher sleeps on and finds the changed generation at its timeout or at the
// next Arm.
void StreamGuard::Disarm() {
  std::lock_guard lock(mutex_);
  g_report_length = 0;
  armed_ = false;
  ++generation_;
}

void StreamGuard::Watch() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || armed_; });
    if (stopping_) return;
    const unsigned generation = generation_;
    // True means stopped, disarmed or armed anew, and the next round gives a new stream the full
    // limit; false means the same stream is still running.
    if (changed_.wait_for(lock, limit_, [&] { return stopping_ || generation_ != generation; })) continue;
    WriteReport("monkey: the stream below ran over its wall-clock limit without ending\n");
    std::_Exit(1);
  }
}

}  // namespace qx415::monkey
