#pragma once
// Which part of the screen a terminal too small for it shows: the part
// the user works with. That is the cursor's cell while the cursor shows;
// otherwise what the last presentation changed (a pull-down, the
// highlighted item, a window opening), rows that only moved a few lines
// with the rest of a list not counting. The view moves only when that
// leaves it, and then no further than it must, so a highlight that goes
// back and forth near an edge moves it once, not at every key; a change
// taller than the view keeps a view that lies within it and is otherwise
// shown from its top. It starts at the top left: the menu bar.

#include <optional>

namespace qx415 {

struct ScreenFrame;

// Cells first to last of one direction, 0-based, both included.
struct Span {
  int first = 0, last = 0;
  int length() const { return last - first + 1; }
  friend bool operator==(const Span&, const Span&) = default;
};

// What to keep in view, row-wise and column-wise; nothing where nothing
// asks for a move.
struct FollowTarget {
  std::optional<Span> rows, cols;
  friend bool operator==(const FollowTarget&, const FollowTarget&) = default;
};

// The target that `now` gives after `before` (nothing before: all of it).
FollowTarget WhatToFollow(const ScreenFrame& now, const ScreenFrame* before);

// The first cell a view of `shown` of `length` cells starts at, which
// started at `offset`, once it follows `target`.
int FollowAlong(int offset, int shown, int length, std::optional<Span> target);

class Viewport {
 public:
  // Moves the view of `shown_rows` x `shown_cols` cells over `now` to
  // follow what changed since `before`.
  void Follow(const ScreenFrame& now, const ScreenFrame* before, int shown_rows, int shown_cols);
  int top() const { return top_; }
  int left() const { return left_; }

 private:
  int top_ = 0, left_ = 0;
};

}  // namespace qx415
