#pragma once
// Tests of the toolkit on a fresh machine with the console and the window
// stack started, as every program starts them.

#include <gtest/gtest.h>

#include <memory>

#include <qx415/screen/console.h>
#include <qx415/windows/stack.h>

#include "support/test_machine.h"

namespace qx415::testing {

// The console and the window stack started on the current machine.
inline void StartToolkit() {
  ConsoleStartup();
  InitWindows();
}

// A machine made from `profile` with the toolkit started on it, for a
// fixture whose profile is known only once its files are made.
inline std::unique_ptr<TestMachine> StartedMachine(const Profile& profile) {
  auto m = std::make_unique<TestMachine>(profile);
  StartToolkit();
  return m;
}

class ToolkitTest : public ::testing::Test {
 protected:
  explicit ToolkitTest(const Profile& profile = Profile::Vga()) : m(profile) { StartToolkit(); }

  TestMachine m;
};

}  // namespace qx415::testing
