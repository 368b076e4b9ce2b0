#pragma once
/// @file
/// The emulated PC: memory, ports, software interrupts, the heap, the
/// program-end chain and the machine clock. The toolkit reaches hardware,
/// BIOS and DOS only through the machine that is current on its thread;
/// front ends feed it keys and mouse motion and show its cell memory.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <qx415/export.h>
#include <qx415/machine/frontend.h>
#include <qx415/machine/heap.h>
#include <qx415/machine/memory.h>
#include <qx415/machine/profile.h>
#include <qx415/machine/registers.h>

namespace qx415 {

class DosState;

/// Thrown to end the program: by Halt, by a runtime error, or by a front
/// end that ends the run. Runners catch it and report `code`; a program
/// lets it pass.
struct QX415_API ProgramHalted {
  int code;  ///< the program's exit code
};

/// A program-end handler, run by Machine::Halt (InitWindows installs
/// ExitWindows).
using ExitProc = void (*)();

/// Machine-time costs of busy work, in microseconds.
namespace cost {
constexpr uint64_t kStatusPortRead = 1;  ///< one read of a display status port
constexpr uint64_t kKeyboardPoll = 100;  ///< one look at the keyboard
constexpr uint64_t kMousePoll = 20;      ///< one read of the mouse
constexpr uint64_t kCountdownPass = 10;  ///< one pass of an empty countdown
}  // namespace cost

/// What a front end needs to show the screen.
struct ScreenInfo {
  uint8_t mode = 3;                      ///< the video mode (7 monochrome)
  uint16_t cols = 80;                    ///< columns per row
  uint16_t rows = 25;                    ///< rows
  uint16_t segment = kColorTextSegment;  ///< the cell memory's segment
  uint8_t cursor_row = 0;                ///< the cursor's row, from 0
  uint8_t cursor_col = 0;                ///< the cursor's column, from 0
  uint8_t cursor_start = 6;              ///< the cursor's first scan line (bit 5 hides it)
  uint8_t cursor_end = 7;                ///< the cursor's last scan line
  /// Whether the cursor is hidden.
  bool IsCursorHidden() const { return (cursor_start & 0x20) != 0; }
  /// Whether the cursor is a block (three scan lines or more) rather than
  /// an underline.
  bool IsCursorBlock() const { return !IsCursorHidden() && cursor_end >= cursor_start + 2; }
};

/// The emulated PC. A runner makes one for each run; toolkit calls reach
/// the one that is current on their thread.
class QX415_API Machine {
 public:
  /// A PC of `profile`, powered on with the DOS prompt on its screen, fed
  /// and shown by `frontend` (none: nothing is told of its waits).
  explicit Machine(const Profile& profile, FrontEnd* frontend = nullptr);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  /// The machine the toolkit runs on, on this thread: each thread has its
  /// own. Constructing a machine makes it current, unless a program is
  /// running on the thread (RunProgram makes its machine current). Without
  /// one it throws std::logic_error: toolkit calls belong inside a run.
  static Machine& Current() {
    if (current_ == nullptr) NoCurrentMachine();
    return *current_;
  }
  /// Whether this thread has a current machine.
  static bool HasCurrent() { return current_ != nullptr; }
  /// Makes this machine the thread's current one.
  void MakeCurrent() { current_ = this; }

  /// Whether a program runs on this thread: RunProgram holds a RunMark for
  /// as long as its run lasts.
  static bool RunOnThread() { return run_on_thread_; }
  /// Marks this thread's run for as long as it lives.
  class RunMark {
   public:
    RunMark() { run_on_thread_ = true; }
    ~RunMark() { run_on_thread_ = false; }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
  };

  /// The kind of PC it is.
  const Profile& profile() const { return profile_; }
  /// The front end it tells of its waits, or null.
  FrontEnd* frontend() const { return frontend_; }
  /// Sets the front end.
  void SetFrontEnd(FrontEnd* fe) { frontend_ = fe; }

  /// @name Memory
  /// @{
  Memory& memory() { return memory_; }              ///< the megabyte
  const Memory& memory() const { return memory_; }  ///< the megabyte, read only
  /// The BIOS data area's byte at `off` (<qx415/machine/bios_data_area.h>).
  uint8_t Bda(uint16_t off) const { return memory_.Byte(kBiosDataSegment, off); }
  /// Sets the BIOS data area's byte at `off`.
  void SetBda(uint16_t off, uint8_t v) { memory_.SetByte(kBiosDataSegment, off, v); }
  /// The BIOS data area's word at `off`.
  uint16_t BdaWord(uint16_t off) const { return memory_.Word(kBiosDataSegment, off); }
  /// Sets the BIOS data area's word at `off`.
  void SetBdaWord(uint16_t off, uint16_t v) { memory_.SetWord(kBiosDataSegment, off, v); }
  /// @}

  /// @name Ports, the interrupt flag and the speaker
  /// @{

  /// Reads I/O port `port`: the display status ports (3BAh, 3DAh; the one
  /// of the adapter not driving the screen floats at FFh) and the
  /// speaker's port 61h; others give FFh.
  uint8_t In(uint16_t port);
  /// Writes `value` to I/O port `port` (the timer's 42h and 43h, 61h).
  void Out(uint16_t port, uint8_t value);
  /// Holds maskable interrupts off.
  void DisableInterrupts() { SetInterruptFlag(false); }
  /// Lets maskable interrupts in again.
  void EnableInterrupts() { SetInterruptFlag(true); }
  /// Whether maskable interrupts are enabled.
  bool InterruptsEnabled() const { return interrupts_enabled_; }
  /// Sees every read of a display status port with the value it gave, so
  /// that tests can follow the retrace wait and the interrupt flag.
  std::function<void(uint16_t port, uint8_t value)> on_status_read;
  /// Sees every change of the interrupt flag.
  std::function<void(bool enabled)> on_interrupt_flag;
  /// Whether the speaker sounds.
  bool SpeakerOn() const { return speaker_on_; }
  /// The speaker's frequency in hertz, from the timer's divisor.
  uint32_t SpeakerHz() const;
  /// @}

  /// Serves software interrupt `number` with the registers `r`, which it
  /// changes as the BIOS, DOS or the mouse driver answer: 10h video, 12h
  /// memory size, 16h keyboard, 21h DOS, 33h mouse.
  void Interrupt(uint8_t number, Registers& r);
  /// Sees every software interrupt just before it is served, so that tests
  /// can change the host drive between two DOS calls.
  std::function<void(uint8_t number, const Registers& r)> on_interrupt;

  /// @name The machine clock
  /// Machine time is the only clock the toolkit sees: the headless runner
  /// moves it on at once, the terminal waits for the wall clock to catch
  /// up.
  /// @{
  uint64_t Now() const { return now_us_; }    ///< microseconds since power-on
  void Spend(uint64_t us) { now_us_ += us; }  ///< moves the clock on by `us`
  void Pause(uint32_t ms);                    ///< a timed pause of `ms` milliseconds
  void Countdown(uint32_t passes);            ///< a busy countdown of `passes` empty passes
  /// @}

  /// @name The heap
  /// @{
  Heap& heap() { return heap_; }  ///< the program's heap
  /// A block of `size` bytes; a heap that cannot meet the request ends the
  /// program with runtime error 203 (heap overflow).
  FarPtr HeapGet(uint32_t size);
  /// Gives back a block HeapGet gave, with its size.
  void HeapFree(FarPtr block, uint32_t size) { heap_.Free(block, size); }
  /// A host pointer to a `T` at `p` in the machine's memory; null when it
  /// would run past the megabyte.
  template <typename T>
  T* Pointer(FarPtr p) {
    return reinterpret_cast<T*>(memory_.Span(p.Linear(), sizeof(T)));
  }
  /// The machine address of host pointer `p`, which points into the
  /// machine's memory.
  FarPtr AddressOf(const void* p) const;
  /// @}

  /// @name The program's end
  /// @{
  ExitProc exit_proc() const { return exit_proc_; }   ///< the program-end handler installed now
  void set_exit_proc(ExitProc p) { exit_proc_ = p; }  ///< installs a program-end handler
  int exit_code() const { return exit_code_; }        ///< the code the program halted with
  /// Runs the program-end handlers (each may install the one it replaced)
  /// and ends the program with `code` by throwing ProgramHalted. A second
  /// Halt keeps the first code.
  [[noreturn]] void Halt(int code);
  /// Reports a runtime error ("heap overflow (runtime error 203)") to
  /// on_run_error, or on standard error when that is empty, then halts
  /// with `code`.
  [[noreturn]] void RunError(int code, const char* what);
  /// Takes the text of a runtime error in place of standard error (the
  /// headless runner puts it into HeadlessRun::message).
  std::function<void(const std::string& text)> on_run_error;
  /// Whether the program has halted.
  bool halted() const { return halted_; }
  /// @}

  /// @name The keyboard, as the hardware sees it
  /// @{

  /// Stores a key as the keyboard interrupt would: character `ch` (00h for
  /// an extended key) and scan code `scan`. A full type-ahead buffer drops
  /// the key and beeps: false.
  bool PushKey(uint8_t ch, uint8_t scan);
  /// Whether a key waits in the type-ahead buffer.
  bool KeyBuffered() const;
  /// Whether the type-ahead buffer has no room for another key.
  bool KeyBufferFull() const;
  /// Empties the type-ahead buffer.
  void ClearKeyBuffer();
  /// @}

  /// @name The mouse, as the hardware sees it
  /// @{

  /// Moves the mouse by `dx_units`, `dy_units` driver units (8 to a cell).
  void MouseMotion(int dx_units, int dy_units);
  /// Puts the pointer where an absolute device (a terminal's or a page's
  /// pointer) says it is: x_units and y_units are driver units (8 a cell)
  /// from the screen's top left, any value, kept on the screen. A place
  /// other than the pointer's is a mouse event for the next read to see.
  void MousePlace(int x_units, int y_units);
  /// Sets the buttons: bit 0 left, bit 1 right.
  void MouseButtons(uint16_t state);
  /// Whether a mouse event has come that no read has seen yet.
  bool MouseEventUnseen() const { return mouse_unseen_; }
  uint16_t MouseX() const { return mouse_x_; }  ///< the pointer's x, in driver units
  uint16_t MouseY() const { return mouse_y_; }  ///< the pointer's y, in driver units
  /// Calls of interrupt 33h so far, whether or not a driver answers them.
  uint32_t MouseDriverCalls() const { return mouse_driver_calls_; }
  /// Reads of the buttons and position (function 3) so far, counted before
  /// the front end is told of the poll.
  uint32_t MouseReads() const { return mouse_reads_; }
  /// @}

  /// Whether the program waits for input and does nothing else (inside an
  /// InputWait): its polls find nothing until a key or the mouse comes, so
  /// a front end may sleep until then and move the clock on to its time.
  /// A wait that counts its polls is not one.
  bool WaitingForInput() const { return input_waits_ > 0; }

  /// @name The screen, as a front end sees it
  /// @{
  ScreenInfo Screen() const;                 ///< the mode, size and cursor
  uint8_t CellChar(int row, int col) const;  ///< the character of a cell, row and column from 0
  uint8_t CellAttr(int row, int col) const;  ///< the attribute of a cell, row and column from 0
  /// @}

  /// The DOS layer's state (internal).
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

  [[noreturn]] static void NoCurrentMachine();

  static inline thread_local Machine* current_ = nullptr;
  static inline thread_local bool run_on_thread_ = false;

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

/// Marks a key reader's wait for input for as long as it lives
/// (Machine::WaitingForInput).
class InputWait {
 public:
  /// Starts the wait on `m`.
  explicit InputWait(Machine& m) : m_(m) { ++m_.input_waits_; }
  /// Ends it.
  ~InputWait() { --m_.input_waits_; }
  InputWait(const InputWait&) = delete;
  InputWait& operator=(const InputWait&) = delete;

 private:
  Machine& m_;
};

}  // namespace qx415
