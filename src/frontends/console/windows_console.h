#pragma once
// The real console: a screen buffer of the program's own made active while
// it runs, the console's input records in the program's modes (window and
// mouse input, no quick edit, Ctrl+C as a key) and a control handler for
// Ctrl+C, Ctrl+Break and closing the window. Leave() gives the console
// back its screen buffer and modes; it runs however the program ends:
// returning, std::exit(), Ctrl+C or Ctrl+Break, the window closed, a crash.

#include <string>

#include "frontends/console/console_port.h"

namespace qx415 {

class WindowsConsole final : public ConsolePort {
 public:
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Takes the console; false with the reason in `error` when standard
  // input is no console or a buffer cannot be made.
  bool Enter(bool mouse, std::string& error);
  // Gives the console back; safe to call again.
  void Leave();

  void WriteCells(const std::vector<ConsoleCell>& cells, const ConsoleRect& rect) override;
  void SetCursor(bool visible, int percent, int row, int col) override;
  void Size(int& rows, int& cols) override;
  bool WaitInput(uint64_t timeout_us) override;
  bool ReadInput(std::vector<ConsoleEvent>& out) override;
  ConsoleNews TakeNews() override;
  void Beep() override;
  uint64_t WallNow() const override;

 private:
  struct Handles;
  Handles* h_;
};

}  // namespace qx415
