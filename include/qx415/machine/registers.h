#pragma once
/// @file
/// The register record that software interrupts are called with.

#include <cstdint>

namespace qx415 {

/// The carry flag: set by DOS on an error.
constexpr uint16_t kCarryFlag = 0x0001;
/// The zero flag.
constexpr uint16_t kZeroFlag = 0x0040;

/// The processor's registers as a software interrupt takes and gives them
/// (Machine::Interrupt).
///
///     Registers r;
///     r.set_ah(0x19);  // DOS: the current drive
///     Machine::Current().Interrupt(0x21, r);
///     const char drive = static_cast<char>('A' + r.al());
struct Registers {
  uint16_t ax = 0;     ///< AX (AH:AL)
  uint16_t bx = 0;     ///< BX (BH:BL)
  uint16_t cx = 0;     ///< CX (CH:CL)
  uint16_t dx = 0;     ///< DX (DH:DL)
  uint16_t si = 0;     ///< SI
  uint16_t di = 0;     ///< DI
  uint16_t ds = 0;     ///< DS
  uint16_t es = 0;     ///< ES
  uint16_t flags = 0;  ///< the flags: kCarryFlag, kZeroFlag

  /// @name The byte halves of AX, BX, CX and DX
  /// @{
  uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }  ///< AL
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }    ///< AH
  uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }  ///< BL
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }    ///< BH
  uint8_t cl() const { return static_cast<uint8_t>(cx & 0xFF); }  ///< CL
  uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }    ///< CH
  uint8_t dl() const { return static_cast<uint8_t>(dx & 0xFF); }  ///< DL
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }    ///< DH

  void set_al(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }         ///< sets AL
  void set_ah(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }  ///< sets AH
  void set_bl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }         ///< sets BL
  void set_bh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }  ///< sets BH
  void set_cl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }         ///< sets CL
  void set_ch(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }  ///< sets CH
  void set_dl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }         ///< sets DL
  void set_dh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }  ///< sets DH
  /// @}

  /// Whether the carry flag is set.
  bool carry() const { return (flags & kCarryFlag) != 0; }
  /// Whether the zero flag is set.
  bool zero() const { return (flags & kZeroFlag) != 0; }
  /// Sets or clears the carry flag.
  void set_carry(bool on) { SetFlag(kCarryFlag, on); }
  /// Sets or clears the zero flag.
  void set_zero(bool on) { SetFlag(kZeroFlag, on); }

 private:
  void SetFlag(uint16_t flag, bool on) {
    flags = on ? static_cast<uint16_t>(flags | flag) : static_cast<uint16_t>(flags & ~flag);
  }
};

}  // namespace qx415
