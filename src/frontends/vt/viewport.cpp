#include "frontends/vt/viewport.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontends/vt/renderer.h"

namespace qx415 {

namespace {

// A list scrolls its rows by a line at a time; a few lines are allowed,
// and a run of at least three rows moved alike, not all of them the same,
// so that rows that happen to look like others (blank ones, the inside of
// a window) do not count.
constexpr int kMostLinesMoved = 3;
constexpr int kFewestRowsMoved = 3;

bool SameRow(const ScreenFrame& a, int ra, const ScreenFrame& b, int rb) {
  return std::memcmp(&a.at(ra, 0), &b.at(rb, 0), size_t(a.cols) * sizeof(Cell)) == 0;
}

bool AllAlike(const ScreenFrame& f, int first, int last) {
  for (int r = first + 1; r <= last; ++r)
    if (!SameRow(f, r, f, first)) return false;
  return true;
}

// Rows of `now` that changed only by moving: each shows the row of
// `before` `by` lines away, in a run of such rows.
std::vector<bool> MovedRows(const ScreenFrame& now, const ScreenFrame& before, const std::vector<bool>& changed) {
  std::vector<bool> moved(size_t(now.rows), false);
  for (int by = -kMostLinesMoved; by <= kMostLinesMoved; ++by) {
    if (by == 0) continue;
    int run = 0;
    for (int r = 0; r <= now.rows; ++r) {
      const bool shifted = r < now.rows && changed[size_t(r)] && r + by >= 0 && r + by < now.rows &&
                           SameRow(now, r, before, r + by);
      if (shifted) {
        ++run;
        continue;
      }
      if (run >= kFewestRowsMoved && !AllAlike(now, r - run, r - 1))
        for (int m = r - run; m < r; ++m) moved[size_t(m)] = true;
      run = 0;
    }
  }
  return moved;
}

void Extend(std::optional<Span>& span, int cell) {
  if (!span)
    span = Span{cell, cell};
  else
    span = Span{std::min(span->first, cell), std::max(span->last, cell)};
}

}  // namespace

FollowTarget WhatToFollow(const ScreenFrame& now, const ScreenFrame* before) {
  FollowTarget t;
  const bool cursor_shown = now.cursor != CursorShape::kHidden && now.cursor_row >= 0 &&
                            now.cursor_row < now.rows && now.cursor_col >= 0 && now.cursor_col < now.cols;
  if (cursor_shown) {
    t.rows = Span{now.cursor_row, now.cursor_row};
    t.cols = Span{now.cursor_col, now.cursor_col};
    return t;
  }
  if (now.rows <= 0 || now.cols <= 0) return t;
  if (before == nullptr || before->rows != now.rows || before->cols != now.cols || before->mono != now.mono) {
    t.rows = Span{0, now.rows - 1};
    t.cols = Span{0, now.cols - 1};
    return t;
  }
  std::vector<bool> changed(size_t(now.rows));
  for (int r = 0; r < now.rows; ++r) changed[size_t(r)] = !SameRow(now, r, *before, r);
  const std::vector<bool> moved = MovedRows(now, *before, changed);
  for (int r = 0; r < now.rows; ++r) {
    if (!changed[size_t(r)] || moved[size_t(r)]) continue;
    Extend(t.rows, r);
    for (int c = 0; c < now.cols; ++c)
      if (!(now.at(r, c) == before->at(r, c))) Extend(t.cols, c);
  }
  return t;
}

int FollowAlong(int offset, int shown, int length, std::optional<Span> target) {
  const int most = std::max(0, length - shown);
  offset = std::clamp(offset, 0, most);
  if (!target || length <= 0) return offset;
  const int first = std::clamp(target->first, 0, length - 1);
  const int last = std::clamp(target->last, first, length - 1);
  if (last - first + 1 > shown) {
    const bool within = offset >= first && offset + shown - 1 <= last;
    return within ? offset : std::min(first, most);
  }
  if (first < offset) return first;
  if (last >= offset + shown) return last - shown + 1;
  return offset;
}

void Viewport::Follow(const ScreenFrame& now, const ScreenFrame* before, int shown_rows, int shown_cols) {
  const bool whole = shown_rows >= now.rows && shown_cols >= now.cols;
  const FollowTarget t = whole ? FollowTarget{} : WhatToFollow(now, before);
  top_ = FollowAlong(top_, shown_rows, now.rows, t.rows);
  left_ = FollowAlong(left_, shown_cols, now.cols, t.cols);
}

}  // namespace qx415
