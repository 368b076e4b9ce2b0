#pragma once
// Tests of the toolkit against a hostile drive C:: a fixture tree, and,
// once the test has filled it, a machine on it with the toolkit started;
// what the heap had free then, for the check that every run gives it back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <qx415/dosinfo/dos_services.h>

#include "support/temp_tree.h"
#include "support/toolkit_test.h"

namespace qx415::testing {

class HostileDriveTest : public ::testing::Test {
 protected:
  // The machine, with C:`dir` as its current directory.
  void StartOn(const std::string& dir) {
    m = StartedMachine(Profile::Vga().WithDrive(tree.root(), dir));
    free_before = MemAvail();
  }

  TempTree tree;
  std::unique_ptr<TestMachine> m;
  int32_t free_before = 0;
};

// A name made of a printf format and a number: Numbered("f%03d.txt", 7).
inline std::string Numbered(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace qx415::testing
