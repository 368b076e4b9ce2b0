#include "frontends/vt/viewport.h"

#include <algorithm>
#include <array>
#include <climits>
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
std::vector<bool> MovedRows(const ScreenFrame& now, const ScreenFrame& before,
                            const std::vector<bool>& changed) {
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

// The cursor's cell, while it shows on the screen.
std::optional<FollowTarget> CursorCell(const ScreenFrame& f) {
  if (f.cursor == CursorShape::kHidden || f.cursor_row < 0 || f.cursor_row >= f.rows || f.cursor_col < 0 ||
      f.cursor_col >= f.cols)
    return std::nullopt;
  return FollowTarget{Span{f.cursor_row, f.cursor_row}, Span{f.cursor_col, f.cursor_col}};
}

}  // namespace

FollowTarget WhatToFollow(const ScreenFrame& now, const ScreenFrame* before) {
  if (const std::optional<FollowTarget> cursor = CursorCell(now)) return *cursor;
  FollowTarget t;
  if (now.rows <= 0 || now.cols <= 0) return t;
  if (before == nullptr || before->rows != now.rows || before->cols != now.cols || before->mono != now.mono) {
    t.rows = Span{0, now.rows - 1};
    t.cols = Span{0, now.cols - 1};
    return t;
  }
  std::vector<bool> changed(size_t(now.rows));
  for (int r = 0; r < now.rows; ++r) changed[size_t(r)] = !SameRow(now, r, *before, r);
  const std::vector<bool> moved = MovedRows(now, *before, changed);
  std::array<int, 256> uses{};  // cells of each attribute on the screen
  for (const Cell& c : now.cells) ++uses[c.attr];
  int rarest = INT_MAX;  // the fewest uses of an attribute a changed cell now has
  for (int r = 0; r < now.rows; ++r) {
    if (!changed[size_t(r)] || moved[size_t(r)]) continue;
    Extend(t.rows, r);
    for (int c = 0; c < now.cols; ++c) {
      if (now.at(r, c) == before->at(r, c)) continue;
      Extend(t.cols, c);
      rarest = std::min(rarest, uses[now.at(r, c).attr]);
    }
  }
  // Where the changed cells of that use are: a highlight, as a rule.
  for (int r = 0; t.rows && r < now.rows; ++r) {
    if (!changed[size_t(r)] || moved[size_t(r)]) continue;
    for (int c = 0; c < now.cols; ++c) {
      if (now.at(r, c) == before->at(r, c) || uses[now.at(r, c).attr] != rarest) continue;
      Extend(t.focus_rows, r);
      Extend(t.focus_cols, c);
    }
  }
  return t;
}

namespace {

bool Fits(const Span& s, int shown) { return s.length() <= shown; }

bool InView(const Span& s, int offset, int shown) {
  return s.first >= offset && s.last <= offset + shown - 1;
}

// Just far enough to show `s`, which fits.
int Reach(int offset, int shown, const Span& s) {
  if (s.first < offset) return s.first;
  if (s.last >= offset + shown) return s.last - shown + 1;
  return offset;
}

Span Clamped(const Span& s, int length) {
  const int first = std::clamp(s.first, 0, length - 1);
  return {first, std::clamp(s.last, first, length - 1)};
}

}  // namespace

int FollowAlong(int offset, int shown, int length, std::optional<Span> target, std::optional<Span> focus) {
  const int most = std::max(0, length - shown);
  offset = std::clamp(offset, 0, most);
  if (!target || length <= 0) return offset;
  Span t = Clamped(*target, length);
  if (Fits(t, shown)) return Reach(offset, shown, t);
  if (focus) {
    const Span f = Clamped(*focus, length);
    if (InView(f, offset, shown)) return offset;
    if (Fits(f, shown)) return Reach(offset, shown, f);
    t = f;
  }
  return std::min(t.first, most);  // its top (or left) part
}

namespace {

// A couple of rows: a highlight moving from one item to the next.
constexpr int kNearRows = 2;

// FNV-1a over each row's cells.
std::vector<uint64_t> RowDigests(const ScreenFrame& f) {
  std::vector<uint64_t> rows(size_t(f.rows));
  for (int r = 0; r < f.rows; ++r) {
    uint64_t h = 14695981039346656037u;
    for (int c = 0; c < f.cols; ++c) {
      h = (h ^ f.at(r, c).ch) * 1099511628211u;
      h = (h ^ f.at(r, c).attr) * 1099511628211u;
    }
    rows[size_t(r)] = h;
  }
  return rows;
}

int RowsApart(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  if (a.size() != b.size()) return int(std::max(a.size(), b.size()));
  int n = 0;
  for (size_t r = 0; r < a.size(); ++r) n += a[r] != b[r];
  return n;
}

}  // namespace

const Viewport::Seen* Viewport::ComingBack(const std::vector<uint64_t>& rows) const {
  const Seen* best = nullptr;
  int best_apart = kNearRows + 1;
  for (size_t i = 0; i < kept_count_; ++i) {
    const int apart = RowsApart(rows, kept_[i].rows);
    if (apart < best_apart) {
      best = &kept_[i];
      best_apart = apart;
    }
  }
  return best;
}

void Viewport::Keep(const Seen& seen) {
  for (size_t i = 0; i < kept_count_; ++i)
    if (kept_[i].rows == seen.rows) {
      kept_[i] = seen;
      return;
    }
  kept_[next_kept_] = seen;
  next_kept_ = (next_kept_ + 1) % kept_.size();
  kept_count_ = std::min(kept_count_ + 1, kept_.size());
}

void Viewport::Follow(const ScreenFrame& now, const ScreenFrame* before, int shown_rows, int shown_cols) {
  if (shown_rows >= now.rows && shown_cols >= now.cols) {  // all of it in view: nothing to follow
    top_ = left_ = 0;
    typed_at_last_ = false;
    last_rows_.clear();
    return;
  }
  std::vector<uint64_t> rows = RowDigests(now);
  if (typed_at_last_ && before != nullptr && !last_rows_.empty() && RowsApart(rows, last_rows_) > kNearRows)
    Keep(Seen{last_rows_, *before, top_, left_});
  typed_at_last_ = false;
  FollowTarget t;
  if (const Seen* back = ComingBack(rows)) {
    // The view it had, moved only for what differs from it now.
    top_ = back->top;
    left_ = back->left;
    t = WhatToFollow(now, &back->frame);
  } else {
    t = WhatToFollow(now, before);
  }
  top_ = FollowAlong(top_, shown_rows, now.rows, t.rows, t.focus_rows);
  left_ = FollowAlong(left_, shown_cols, now.cols, t.cols, t.focus_cols);
  last_rows_ = std::move(rows);
}

}  // namespace qx415
