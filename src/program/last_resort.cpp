#include "program/last_resort.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "program/complain.h"

namespace qx415 {

namespace {

// What the terminate handler needs; set for the length of a LastResort on
// its thread (runs on other threads have their own).
thread_local const std::string* g_name = nullptr;
thread_local std::FILE* g_err = nullptr;
thread_local void (*g_put_back)() = nullptr;
// The handler installed before ours, for the threads outside a LastResort.
std::terminate_handler g_previous = nullptr;

// An exception from a destructor or another place none may leave: the
// process cannot go on, but it still ends as LastResort says.
[[noreturn]] void OnTerminate() {
  if (!g_name && g_previous) g_previous();
  if (g_put_back) g_put_back();
  const std::string what = std::current_exception() ? CurrentFailure() : "ended without finishing its work";
  if (g_name && g_err) Complain(*g_name, what, g_err);
  std::_Exit(kExitFailed);
}

// Arms the terminate handler on this thread for as long as it lives. The
// handler is the process's, so it is installed once, the first time, and
// hands the threads outside a LastResort on to the one before it.
class TerminateGuard {
 public:
  TerminateGuard(const std::string& name, std::FILE* err, void (*put_back)()) {
    static const bool installed = [] {
      g_previous = std::set_terminate(OnTerminate);
      return true;
    }();
    (void)installed;
    g_name = &name;
    g_err = err;
    g_put_back = put_back;
  }
  ~TerminateGuard() {
    g_name = nullptr;
    g_err = nullptr;
    g_put_back = nullptr;
  }
  TerminateGuard(const TerminateGuard&) = delete;
  TerminateGuard& operator=(const TerminateGuard&) = delete;
};

}  // namespace

std::string CurrentFailure() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

int LastResort(const std::string& name, std::FILE* err, const std::function<int()>& body,
               void (*put_back)()) {
  const TerminateGuard guard(name, err, put_back);
  try {
    return body();
  } catch (...) {
    if (put_back) put_back();
    Complain(name, CurrentFailure(), err);
    return kExitFailed;
  }
}

}  // namespace qx415
