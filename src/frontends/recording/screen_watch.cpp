#include "frontends/recording/screen_watch.h"

#include <algorithm>
#include <cstring>

namespace qx415 {

namespace {

bool SameInfo(const ScreenInfo& a, const ScreenInfo& b) {
  return a.mode == b.mode && a.cols == b.cols && a.rows == b.rows && a.segment == b.segment &&
         a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col && a.cursor_start == b.cursor_start &&
         a.cursor_end == b.cursor_end;
}

// The screen's cell memory, wrapping within its segment as the adapter reads it.
void CopyCells(const Machine& m, const ScreenInfo& s, std::vector<uint8_t>& out) {
  out.resize(size_t{s.rows} * s.cols * 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = m.memory().Byte(s.segment, static_cast<uint16_t>(i));
}

}  // namespace

uint64_t ScreenWatch::RecordingTime(uint64_t machine_us) const {
  uint64_t since = machine_us - change_machine_us_;
  if (max_wait_us_ != 0) since = std::min(since, max_wait_us_);
  return change_recording_us_ + since;
}

bool ScreenWatch::SameAsSeen(const Machine& m) const {
  const ScreenInfo s = m.Screen();
  if (!seen_any_ || !SameInfo(s, seen_info_)) return false;
  // A screen that fits its segment is compared as one block.
  const uint8_t* block = seen_cells_.size() <= 0x10000 ? m.memory().Span(Memory::Linear(s.segment, 0),
                                                                         static_cast<uint32_t>(seen_cells_.size()))
                                                       : nullptr;
  if (block != nullptr) return std::memcmp(block, seen_cells_.data(), seen_cells_.size()) == 0;
  std::vector<uint8_t> now;
  CopyCells(m, s, now);
  return now == seen_cells_;
}

void ScreenWatch::See(const Machine& m) {
  seen_info_ = m.Screen();
  CopyCells(m, seen_info_, seen_cells_);
  seen_any_ = true;
}

void ScreenWatch::Look(const Machine& m) {
  if (recordings_.empty() || SameAsSeen(m)) return;
  See(m);
  change_recording_us_ = RecordingTime(m.Now());
  change_machine_us_ = m.Now();
  for (Recording* r : recordings_) r->ScreenChanged(m, change_recording_us_);
}

void ScreenWatch::KeyTyped(const Machine& m, PcKey key) {
  for (Recording* r : recordings_) r->KeyTyped(key, RecordingTime(m.Now()));
}

bool ScreenWatch::Finish(const Machine& m, std::string& error) {
  Look(m);
  const uint64_t end = RecordingTime(m.Now());
  bool ok = true;
  for (Recording* r : recordings_) {
    std::string why;
    if (!r->Finish(end, why) && ok) {
      ok = false;
      error = why;
    }
  }
  return ok;
}

}  // namespace qx415
