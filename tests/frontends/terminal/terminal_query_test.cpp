// The question at the start: what terminals answer and what it makes of
// that, typing that comes meanwhile, a terminal that never answers, and
// answers that come too late for it, which the key decoder drops.

#include "frontends/terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_replies.h"

namespace qx415 {
namespace {

// The answers as xterm 379, mlterm 3.9 and rxvt-unicode 9.30 gave them.
const std::string kXtermAnswer =
    "\x1bP1$r0;48:2::1:2:3m\x1b\\\x1bP1$r0;48:5:100m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
// The first reply shows the 24-bit colour turned into palette entry 16 and the second keeps entry
// 100: 256 colours, but no true colour. The device attributes at the end are the fence that closes
// the answers.
const std::string kMltermAnswer =
    "\x1bP1$r0;48;5;16m\x1b\\\x1bP1$r0;48;5;100m\x1b\\\x1b[?63;1;2;3;4;6;7;15;18;22;29c";
const std::string kRxvtAnswer = "\x1b[?1;2c";

// finished tells that the fence arrived, not that a depth was found: rxvt-unicode gives true with
// no depth. typed is what remains of the bytes once the answers are taken out.
struct AnswerCase {
  const char* name;
  std::vector<std::string> pieces;  // as the reads give them
  std::optional<ColourDepth> depth;
  bool finished;
  std::string typed;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, GiveTheDepthAndKeepTheTyping) {
  const AnswerCase& c = GetParam();
  QueryReader reader;
  for (const std::string& piece : c.pieces) reader.Feed(piece);
  const QueryAnswer a = reader.Finish();
  EXPECT_EQ(a.depth, c.depth);
  EXPECT_EQ(a.finished, c.finished);
  EXPECT_EQ(a.typed, c.typed);
}

// InPieces cuts between the ESC and the backslash that close a string, and again after the ESC of
// the fence, so the reader must carry state from one Feed to the next. In TypingAround the cut at
// 20 falls three bytes into the second reply, since the first is 17 long. Without a fence a half
// reply is handed back as typing, so that no byte is lost.
INSTANTIATE_TEST_SUITE_P(
    Terminals, Answers,
    ::testing::Values(
        AnswerCase{"Xterm", {kXtermAnswer}, ColourDepth::kTrueColour, true, ""},
        AnswerCase{
            "SemicolonForm", {"\x1bP1$r48;2;1;2;3m\x1b\\\x1b[?62c"}, ColourDepth::kTrueColour, true, ""},
        AnswerCase{"MltermKeepsOnlyThePalette", {kMltermAnswer}, ColourDepth::k256, true, ""},
        AnswerCase{"RxvtAnswersOnlyTheFence", {kRxvtAnswer}, std::nullopt, true, ""},
        AnswerCase{"InvalidRequest", {"\x1bP0$r\x1b\\\x1bP0$r\x1b\\\x1b[?1;2c"}, std::nullopt, true, ""},
        AnswerCase{"InPieces",
                   {"\x1bP1$r0;48:2", "::1:2:3m\x1b", "\\\x1b", "[?64;1c"},
                   ColourDepth::kTrueColour,
                   true,
                   ""},
        // Keys typed before, between and after the answers stay, in order.
        AnswerCase{"TypingAround",
                   {"a\x1b[A", kMltermAnswer.substr(0, 20), kMltermAnswer.substr(20) + "b\x1b"},
                   ColourDepth::k256,
                   true,
                   "a\x1b[Ab\x1b"},
        AnswerCase{"NoAnswer", {"q"}, std::nullopt, false, "q"},
        AnswerCase{"CutShortAnswerCountsAsTyped", {"\x1bP1$r0;4"}, std::nullopt, false, "\x1bP1$r0;4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each background is set and then asked for, so the reply shows what the terminal made of it. ESC
// [ m follows both so that the colour does not stay, and ESC [ c comes last because its answer
// marks the end even where the other two questions are ignored.
TEST(ColourQuery, SetsAndAsksTwoBackgroundsThenTheAttributes) {
  EXPECT_EQ(ColourQuery(), "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[48;5;100m\x1bP$qm\x1b\\\x1b[m\x1b[c");
}

// A terminal on a virtual clock that answers, or not, after a delay.
class AnsweringTerminal : public TerminalPort {
 public:
  AnsweringTerminal(std::string answer, uint64_t after_us) : answer_(std::move(answer)), after_(after_us) {}
  // An empty answer_ stands for a terminal that stays silent. Each write queues a whole answer, so
  // a question sent in two writes would be answered twice.
  void Write(const std::string& bytes) override {
    written += bytes;
    if (!answer_.empty()) arrivals_.push_back({now + after_, answer_});
  }
  void Size(int& rows, int& cols) const override { rows = cols = 0; }
  // The clock moves here and nowhere else: to the arrival if that falls within the timeout, its
  // very end included, otherwise to the deadline. With now at 1000000 and a delay of 300 it
  // becomes 1000300. The max keeps time from going back when the bytes were already due.
  bool WaitInput(uint64_t timeout_us) override {
    ++waits;
    const uint64_t until = now + timeout_us;
    if (!arrivals_.empty() && arrivals_.front().at <= until) {
      now = std::max(now, arrivals_.front().at);
      return true;
    }
    now = until;
    return false;
  }
  bool ReadInput(std::string& out) override {
    while (!arrivals_.empty() && arrivals_.front().at <= now) {
      out += arrivals_.front().bytes;
      arrivals_.pop_front();
    }
    return true;
  }
  SignalNews TakeSignals() override { return {}; }
  void Suspend() override {}
  void Reclaim() override {}
  uint64_t WallNow() const override { return now; }

  uint64_t now = 1000000;
  int waits = 0;
  std::string written;

 private:
  struct Arrival {
    uint64_t at;
    std::string bytes;
  };
  std::string answer_;
  uint64_t after_;
  // In order of time, because after_ is fixed and now does not go back, so looking at the front is
  // enough.
  std::deque<Arrival> arrivals_;
};

TEST(AskColourDepth, OneRoundTripWhenTheTerminalAnswers) {
  AnsweringTerminal t(kXtermAnswer, 300);
  const uint64_t start = t.now;
  const QueryAnswer a = AskColourDepth(t, kQueryWaitUs);
  EXPECT_EQ(a.depth, ColourDepth::kTrueColour);
  EXPECT_TRUE(a.finished);
  EXPECT_EQ(t.now - start, 300u);
  // The fence ends the question, with no second wait to see if more comes.
  EXPECT_EQ(t.waits, 1);
  EXPECT_EQ(t.written, ColourQuery());
}

TEST(AskColourDepth, ATerminalThatNeverAnswersCostsTheWaitOnly) {
  AnsweringTerminal t("", 0);
  const uint64_t start = t.now;
  const QueryAnswer a = AskColourDepth(t, kQueryWaitUs);
  EXPECT_FALSE(a.finished);
  EXPECT_EQ(a.depth, std::nullopt);
  // The wait is a budget for the whole question, used up here; the bound below keeps it within 50
  // ms.
  EXPECT_EQ(t.now - start, kQueryWaitUs);
  EXPECT_LE(kQueryWaitUs, 50000u);
}

// An answer that comes after the wait goes to the key decoder with the
// keys: it gives no key, and the keys around it come through.
TEST(LateAnswers, AreNoKeys) {
  KeyDecoder d;
  d.Feed("x" + kXtermAnswer + "y", 0);
  const std::vector<InputEvent> events = d.Take(0, false);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key.ch, 'x');
  EXPECT_EQ(events[1].key.ch, 'y');
}

TEST(LateAnswers, AnAnswerInPiecesWaitsForItsEnd) {
  KeyDecoder d;
  d.Feed("\x1bP1$r0;48:5", 0);
  // The open string may still become an answer, so no part of it is let out as keys.
  EXPECT_TRUE(d.Take(1000, false).empty());
  d.Feed(":100m\x1b\\z", 2000);
  const std::vector<InputEvent> events = d.Take(3000, false);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key.ch, 'z');
}

// Alt+Shift+P is ESC P too: alone it is still the key once the escape
// delay is over, and so it is before a key that no answer starts with.
TEST(LateAnswers, AltPStaysAKey) {
  const PcKey alt_p = *AltLetter('P');
  KeyDecoder d;
  d.Feed("\x1bP", 0);
  // ESC P may begin an answer, so it is held until the escape delay has passed. In the second half
  // q rules an answer out, and both keys come at time 0.
  EXPECT_TRUE(d.Take(0, false).empty());
  std::vector<InputEvent> events = d.Take(DecoderOptions{}.escape_delay_us, false);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, alt_p);
  d.Feed("\x1bPq", 0);
  events = d.Take(0, false);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, alt_p);
  EXPECT_EQ(events[1].key.ch, 'q');
}

// length counts the bytes of the reply from its ESC to its end, and the cases expect 0 unless the
// status is kComplete.
struct ScanCase {
  const char* name;
  std::string bytes;
  ReplyScan::Status status;
  size_t length;
};
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
class Replies : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Replies, AreFoundWhole) {
  const ReplyScan r = ScanReply(GetParam().bytes);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.length, GetParam().length);
}

// Decrpss is 8 long: ESC P 1 $ r m makes 6 and ESC backslash 2, and the x after it is not counted.
// With ControlInside a Ctrl+C rules a reply out instead of waiting for an end, and TooLong, 607
// bytes, is refused although it is properly closed.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Replies,
    ::testing::Values(ScanCase{"Decrpss", "\x1bP1$rm\x1b\\x", ReplyScan::Status::kComplete, 8},
                      ScanCase{"Xtgettcap", "\x1bP1+r524742=38\x1b\\", ReplyScan::Status::kComplete, 16},
                      ScanCase{"Xtversion", "\x1bP>|XTerm(379)\x1b\\", ReplyScan::Status::kComplete, 16},
                      ScanCase{"DeviceAttributes", "\x1b[?64;1c", ReplyScan::Status::kComplete, 8},
                      ScanCase{"OpenString", "\x1bP1$r0;1", ReplyScan::Status::kPartial, 0},
                      ScanCase{"JustEscP", "\x1bP", ReplyScan::Status::kPartial, 0},
                      ScanCase{"AltPThenALetter", "\x1bPq", ReplyScan::Status::kNone, 0},
                      ScanCase{"ControlInside", "\x1bP1$r\x03", ReplyScan::Status::kNone, 0},
                      ScanCase{"CursorKey", "\x1b[A", ReplyScan::Status::kNone, 0},
                      ScanCase{"TooLong", "\x1bP1$r" + std::string(600, '1') + "\x1b\\",
                               ReplyScan::Status::kNone, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx415
