#include "program/last_resort.h"

#include <cstdlib>
#include <exception>
#include <new>

namespace qx415 {

namespace {

constexpr int kExitFailed = 1;

// What the terminate handler needs; set for the length of a LastResort.
const std::string* g_name = nullptr;
std::FILE* g_err = nullptr;
void (*g_put_back)() = nullptr;

void Report(const std::string& name, std::FILE* err, const std::string& what) {
  std::fprintf(err, "%s: %s\n", name.c_str(), what.c_str());
  std::fflush(err);
}

// An exception from a destructor or another place none may leave: the
// process cannot go on, but it still ends as LastResort says.
[[noreturn]] void OnTerminate() {
  if (g_put_back) g_put_back();
  const std::string what = std::current_exception() ? CurrentFailure() : "ended without finishing its work";
  if (g_name && g_err) Report(*g_name, g_err, what);
  std::_Exit(kExitFailed);
}

// Installs the terminate handler for as long as it lives.
class TerminateGuard {
 public:
  TerminateGuard(const std::string& name, std::FILE* err, void (*put_back)())
      : previous_(std::set_terminate(OnTerminate)) {
    g_name = &name;
    g_err = err;
    g_put_back = put_back;
  }
  ~TerminateGuard() {
    std::set_terminate(previous_);
    g_name = nullptr;
    g_err = nullptr;
    g_put_back = nullptr;
  }
  TerminateGuard(const TerminateGuard&) = delete;
  TerminateGuard& operator=(const TerminateGuard&) = delete;

 private:
  std::terminate_handler previous_;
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
    Report(name, err, CurrentFailure());
    return kExitFailed;
  }
}

}  // namespace qx415
