// terminal-subject: a program on the terminal front end for the tests
// that run one in a pseudo-terminal. The demonstration reaches two of its
// waits only after seconds of fixed pauses of its own (the 2000 ms before
// its first zoomed window, the 3000 ms closing banner); here each is one
// key away, so a test takes no longer than what it tests.
//
// Its screen: a blank desktop, "terminal subject" on row 1 and the keys on
// row 25. z zooms a window open (rows 5-14, columns 5-54, a double frame
// in yellow on green, shadowed: the demonstration's second zoomed window)
// and waits for a key that closes it; q or Esc ends the program at once
// with status 0. Options are those of qx415.

#include <qx415/qx415.h>

#include <string>
#include <vector>

namespace {

using namespace qx415;

constexpr int16_t kZoomDelay = 3500;  // the demonstration's: 35 ms a step

void DrawScreen() {
  FillArea(1, 1, 25, 80, ' ', MakeAttr(7, 1));
  PutStr(1, 3, "terminal subject", MakeAttr(15, 1));
  PutStr(25, 3, "z zoom a window - q or Esc end", MakeAttr(15, 1));
}

void ZoomAWindow() {
  OpenWindow(5, 5, 10, 50, MakeAttr(0, 2), MakeAttr(14, 2), 2, 0x07, 1, 1);
  char ch, ext;
  GetKey(ch, ext);
  CloseWindow();
}

void Subject() {
  ConsoleStartup();
  InitWindows();
  ZoomDelay = kZoomDelay;
  CursorHidden();
  DrawScreen();
  for (;;) {
    char ch, ext;
    GetKey(ch, ext);
    if (ch == 'q' || ch == key::kEsc) return;
    if (ch == 'z') ZoomAWindow();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunOnTerminal(args, Subject, {"terminal-subject", "", ""});
}
