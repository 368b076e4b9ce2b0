#pragma once
// Which part of the screen a terminal too small for it shows: the part
// the user works with. That is the cursor's cell while the cursor shows;
// otherwise what the last presentation changed (a pull-down, the
// highlighted item, a window opening), rows that only moved a few lines
// with the rest of a list not counting. The view moves only when that
// leaves it, and then no further than it must, so a highlight that goes
// back and forth near an edge moves it once, not at every key; a change
// taller than the view shows the changed cells in the screen's rarest
// colours (a highlight, as a rule: a list's bar that jumped to its bottom
// row, a page drawn anew with the bar on top), staying where it shows
// them, else the change's top (or, across, its left). It starts at the
// top left: the menu bar. A screen
// the user typed at that comes back, all but a couple of rows, after the
// key changed more than that (windows closed, a menu returned to) comes
// back with the view it had, since what the user works with there (the
// bar) may well be what did not change; only what differs from it then
// moves the view.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/vt/screen_frame.h"

namespace qx415 {

// Cells first to last of one direction, 0-based, both included.
struct Span {
  int first = 0, last = 0;
  int length() const { return last - first + 1; }
  friend bool operator==(const Span&, const Span&) = default;
};

// What to keep in view, row-wise and column-wise; nothing where nothing
// asks for a move. `focus_rows` and `focus_cols` hold the changed cells
// whose attribute is the rarest on the screen, to show when not all fit.
struct FollowTarget {
  std::optional<Span> rows, cols;
  std::optional<Span> focus_rows = {}, focus_cols = {};
  friend bool operator==(const FollowTarget&, const FollowTarget&) = default;
};

// The target that `now` gives after `before` (nothing before: all of it).
FollowTarget WhatToFollow(const ScreenFrame& now, const ScreenFrame* before);

// The first cell a view of `shown` of `length` cells starts at, which
// started at `offset`, once it follows `target` (or, when that does not
// fit, `focus`).
int FollowAlong(int offset, int shown, int length, std::optional<Span> target,
                std::optional<Span> focus = std::nullopt);

class Viewport {
 public:
  // Moves the view of `shown_rows` x `shown_cols` cells over `now` to
  // follow what changed since `before`, the screen last followed.
  void Follow(const ScreenFrame& now, const ScreenFrame* before, int shown_rows, int shown_cols);
  // Input came while the screen followed last showed.
  void InputCame() { typed_at_last_ = true; }
  int top() const { return top_; }
  int left() const { return left_; }

 private:
  // A screen the user typed at and left by more than a couple of rows:
  // a digest of each row, the screen itself and the view it had.
  struct Seen {
    std::vector<uint64_t> rows;
    ScreenFrame frame;
    int top = 0, left = 0;
  };
  const Seen* ComingBack(const std::vector<uint64_t>& rows) const;
  void Keep(const Seen& seen);

  int top_ = 0, left_ = 0;
  std::vector<uint64_t> last_rows_;  // the screen followed last
  bool typed_at_last_ = false;
  std::array<Seen, 16> kept_{};
  size_t kept_count_ = 0, next_kept_ = 0;
};

}  // namespace qx415
