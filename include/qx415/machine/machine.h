#pragma once
// The emulated PC: memory, ports, software interrupts, the heap, the
// program-end chain and the machine clock. The toolkit reaches hardware,
// BIOS and DOS only through the machine that is current.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <qx415/machine/frontend.h>
#include <qx415/machine/heap.h>
#include <qx415/machine/memory.h>
#include <qx415/machine/profile.h>
#include <qx415/machine/registers.h>

namespace qx415 {

class DosState;

// Thrown to end the program: by Halt, by a runtime error, or by a front end
// that ends the run. Runners catch it and report `code`.
struct ProgramHalted {
  int code;
};

using ExitProc = void (*)();

// Machine-time costs of busy work, in microseconds.
namespace cost {
constexpr uint64_t kStatusPortRead = 1;
constexpr uint64_t kKeyboardPoll = 100;
constexpr uint64_t kMousePoll = 20;
constexpr uint64_t kCountdownPass = 10;
}  // namespace cost

// What a front end needs to show the screen.
struct ScreenInfo {
  uint8_t mode = 3;
  uint16_t cols = 80;
  uint16_t rows = 25;
  uint16_t segment = kColorTextSegment;
  uint8_t cursor_row = 0;  // 0-based
  uint8_t cursor_col = 0;
  uint8_t cursor_start = 6;
  uint8_t cursor_end = 7;
  bool IsCursorHidden() const { return (cursor_start & 0x20) != 0; }
  bool IsCursorBlock() const { return !IsCursorHidden() && cursor_end >= cursor_start + 2; }
};

class Machine {
 public:
  explicit Machine(const Profile& profile, FrontEnd* frontend = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The machine the toolkit runs on. Constructing a machine makes it current.
  static Machine& Current();
  static bool HasCurrent() { return current_ != nullptr; }
  void MakeCurrent() { current_ = this; }

  const Profile& profile() const { return profile_; }
  FrontEnd* frontend() const { return frontend_; }
  void SetFrontEnd(FrontEnd* fe) { frontend_ = fe; }

  // Memory.
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  uint8_t Bda(uint16_t off) const { return memory_.Byte(kBiosDataSegment, off); }
  void SetBda(uint16_t off, uint8_t v) { memory_.SetByte(kBiosDataSegment, off, v); }
  uint16_t BdaWord(uint16_t off) const { return memory_.Word(kBiosDataSegment, off); }
  void SetBdaWord(uint16_t off, uint16_t v) { memory_.SetWord(kBiosDataSegment, off, v); }

  // Ports and the interrupt flag.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void DisableInterrupts() { SetInterruptFlag(false); }
  void EnableInterrupts() { SetInterruptFlag(true); }
  bool InterruptsEnabled() const { return interrupts_enabled_; }
  // Sees every read of a display status port with the value it gave, so
  // that tests can follow the retrace wait and the interrupt flag.
  std::function<void(uint16_t port, uint8_t value)> on_status_read;
  // Sees every change of the interrupt flag.
  std::function<void(bool enabled)> on_interrupt_flag;
  bool SpeakerOn() const { return speaker_on_; }
  uint32_t SpeakerHz() const;

  // Software interrupts.
  void Interrupt(uint8_t number, Registers& r);
  // Sees every software interrupt just before it is served, so that tests
  // can change the host drive between two DOS calls.
  std::function<void(uint8_t number, const Registers& r)> on_interrupt;

  // The machine clock.
  uint64_t Now() const { return now_us_; }
  void Spend(uint64_t us) { now_us_ += us; }
  void Pause(uint32_t ms);
  void Countdown(uint32_t passes);

  // The heap. Get ends the program with a heap overflow when it cannot
  // meet the request.
  Heap& heap() { return heap_; }
  FarPtr HeapGet(uint32_t size);
  void HeapFree(FarPtr block, uint32_t size) { heap_.Free(block, size); }
  template <typename T>
  T* Pointer(FarPtr p) {
    return reinterpret_cast<T*>(memory_.Span(p.Linear(), sizeof(T)));
  }
  FarPtr AddressOf(const void* p) const;

  // The program-end chain.
  ExitProc exit_proc() const { return exit_proc_; }
  void set_exit_proc(ExitProc p) { exit_proc_ = p; }
  int exit_code() const { return exit_code_; }
  // Runs the chain and ends the program with `code`.
  [[noreturn]] void Halt(int code);
  // Reports a runtime error on standard error, then halts with `code`.
  [[noreturn]] void RunError(int code, const char* what);
  bool halted() const { return halted_; }

  // Keyboard side of the hardware: what the keyboard interrupt would store.
  // A full buffer drops the key and beeps.
  bool PushKey(uint8_t ch, uint8_t scan);
  bool KeyBuffered() const;
  // Whether the type-ahead buffer has no room for another key.
  bool KeyBufferFull() const;
  void ClearKeyBuffer();

  // Mouse side of the hardware.
  void MouseMotion(int dx_units, int dy_units);
  /// Puts the pointer where an absolute device (a terminal's or a page's
  /// pointer) says it is: x_units and y_units are driver units (8 a cell)
  /// from the screen's top left, any value, kept on the screen. A place
  /// other than the pointer's is a mouse event for the next read to see.
  void MousePlace(int x_units, int y_units);
  void MouseButtons(uint16_t state);
  bool MouseEventUnseen() const { return mouse_unseen_; }
  uint16_t MouseX() const { return mouse_x_; }
  uint16_t MouseY() const { return mouse_y_; }
  // Calls of interrupt 33h so far, whether or not a driver answers them.
  uint32_t MouseDriverCalls() const { return mouse_driver_calls_; }
  // Reads of the buttons and position (function 3) so far, counted before
  // the front end is told of the poll.
  uint32_t MouseReads() const { return mouse_reads_; }

  // Whether the program waits for input and does nothing else (inside an
  // InputWait): its polls find nothing until a key or the mouse comes, so
  // a front end may sleep until then and move the clock on to its time.
  // A wait that counts its polls is not one.
  bool WaitingForInput() const { return input_waits_ > 0; }

  // Screen as a front end sees it.
  ScreenInfo Screen() const;
  uint8_t CellChar(int row, int col) const;  // 0-based
  uint8_t CellAttr(int row, int col) const;

  DosState& dos() { return *dos_; }

 private:
  void PowerOn();
  void SetVideoMode(uint8_t mode);
  void VideoBios(Registers& r);
  void KeyboardBios(Registers& r);
  void MouseDriver(Registers& r);
  void DosInterrupt(Registers& r);
  void VideoScroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right);
  void Beep();
  void KeyboardPoll();
  void TimePassed(WaitKind kind);
  void SetSpeaker(bool on);
  void SetInterruptFlag(bool enabled) {
    interrupts_enabled_ = enabled;
    if (on_interrupt_flag) on_interrupt_flag(enabled);
  }

  static Machine* current_;

  Profile profile_;
  FrontEnd* frontend_;
  Memory memory_;
  Heap heap_;
  uint64_t now_us_ = 0;
  bool interrupts_enabled_ = true;

  uint16_t pit_divisor_ = 0;
  bool pit_low_next_ = true;
  uint8_t port61_ = 0;
  bool speaker_on_ = false;

  ExitProc exit_proc_ = nullptr;
  int exit_code_ = 0;
  bool halted_ = false;

  uint16_t mouse_x_ = 0, mouse_y_ = 0, mouse_buttons_ = 0;
  std::deque<uint16_t> mouse_queue_;
  bool mouse_unseen_ = false;
  uint32_t mouse_driver_calls_ = 0;
  uint32_t mouse_reads_ = 0;
  int input_waits_ = 0;

  std::unique_ptr<DosState> dos_;

  friend class InputWait;
};

// Marks a key reader's wait for as long as it lives.
class InputWait {
 public:
  explicit InputWait(Machine& m) : m_(m) { ++m_.input_waits_; }
  ~InputWait() { --m_.input_waits_; }
  InputWait(const InputWait&) = delete;
  InputWait& operator=(const InputWait&) = delete;

 private:
  Machine& m_;
};

}  // namespace qx415
