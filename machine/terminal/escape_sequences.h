// Every control sequence the machine sends to a terminal, by its standard
// name (ECMA-48, and the private modes and reports as xterm documents
// them), and the few fixed combinations of them it sends together. A
// sequence with parameters is written as the introducer, the parameters
// and its final byte.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "machine/keyboard/control_characters.h"

namespace splane {

inline constexpr std::string_view kCancel = "\x18";                      // CAN: ends a sequence half sent
inline constexpr std::string_view kNewLine = "\r\n";                     // CR LF
inline constexpr std::string_view kControlSequenceIntroducer = "\x1b[";  // CSI
inline constexpr std::string_view kStringTerminator = "\x1b\\";          // ST

// Final bytes of the sequences sent with parameters after CSI.
inline constexpr char kCursorPosition = 'H';           // CUP: row ; column, each 1 when left out
inline constexpr char kCursorUp = 'A';                 // CUU: lines
inline constexpr char kCursorDown = 'B';               // CUD: lines
inline constexpr char kCursorForward = 'C';            // CUF: columns
inline constexpr char kCursorCharacterAbsolute = 'G';  // CHA: column

inline constexpr std::string_view kCursorHome = "\x1b[H";                      // CUP to row 1, column 1
inline constexpr std::string_view kEraseInDisplayAll = "\x1b[2J";              // ED 2
inline constexpr std::string_view kEraseInDisplayBelow = "\x1b[J";             // ED 0: from the cursor on
inline constexpr std::string_view kEraseInLineAll = "\x1b[2K";                 // EL 2
inline constexpr std::string_view kSelectGraphicRenditionReset = "\x1b[0m";    // SGR 0: plain attributes
inline constexpr std::string_view kSelectGraphicRenditionReverse = "\x1b[7m";  // SGR 7: reverse video
inline constexpr std::string_view kShowCursor = "\x1b[?25h";                   // DECTCEM set
inline constexpr std::string_view kHideCursor = "\x1b[?25l";                   // DECTCEM reset
inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";       // private mode 1049 set
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";       // private mode 1049 reset
// Private mode 8452: after a sixel image the cursor stands to the right of
// its last row instead of below it.
inline constexpr std::string_view kSetSixelCursorRightOfImage = "\x1b[?8452h";
inline constexpr std::string_view kResetSixelCursorRightOfImage = "\x1b[?8452l";
// Reports of the mouse: presses and releases (1000), moves with a button
// held (1002), in SGR form (1006), with the place in pixels (1016, where
// the terminal has it; it answers DECRQM for it with 1 or 3 when set).
inline constexpr std::string_view kSetMouseButtonReports = "\x1b[?1000h";
inline constexpr std::string_view kResetMouseButtonReports = "\x1b[?1000l";
inline constexpr std::string_view kSetMouseDragReports = "\x1b[?1002h";
inline constexpr std::string_view kResetMouseDragReports = "\x1b[?1002l";
inline constexpr std::string_view kSetSgrMouseReports = "\x1b[?1006h";
inline constexpr std::string_view kResetSgrMouseReports = "\x1b[?1006l";
inline constexpr std::string_view kSetSgrPixelMouseReports = "\x1b[?1016h";
inline constexpr std::string_view kResetSgrPixelMouseReports = "\x1b[?1016l";
inline constexpr std::string_view kRequestSgrPixelMouseMode = "\x1b[?1016$p";  // DECRQM
inline constexpr std::string_view kRequestPrimaryDeviceAttributes = "\x1b[c";  // DA1
inline constexpr std::string_view kRequestCellSizeInPixels = "\x1b[16t";       // XTWINOPS 16
inline constexpr std::string_view kRequestTextAreaInPixels = "\x1b[14t";       // XTWINOPS 14
// XTSMGRAPHICS: the largest sixel image the terminal draws (item 2, read
// its largest, 4).
inline constexpr std::string_view kRequestSixelLimit = "\x1b[?2;4;0S";
// OSC 10 and OSC 11 with "?": the colours of text and of the background.
inline constexpr std::string_view kRequestForegroundColour = "\x1b]10;?\x1b\\";
inline constexpr std::string_view kRequestBackgroundColour = "\x1b]11;?\x1b\\";
// DECRQM of private mode 2026, and the mode itself: while it is set the
// terminal holds what it is sent and shows it at once when it is reset.
inline constexpr std::string_view kRequestSynchronizedOutputMode = "\x1b[?2026$p";
inline constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";
// DECRQM of private mode 2031, and the mode itself: while it is set the
// terminal reports each change of its colour theme, "CSI ? 997 ; 1 n" for
// a dark one and "CSI ? 997 ; 2 n" for a light one.
inline constexpr std::string_view kRequestThemeReportsMode = "\x1b[?2031$p";
inline constexpr std::string_view kSetThemeReports = "\x1b[?2031h";
inline constexpr std::string_view kResetThemeReports = "\x1b[?2031l";
// The kitty graphics protocol's command that deletes every image on the
// screen and frees its data, without an answer: APC G keys ST.
inline constexpr std::string_view kDeleteAllKittyImages = "\x1b_Ga=d,d=A,q=2\x1b\\";
// A sixel image: DCS with P1 = 0 (aspect from the raster attributes), P2 = 0
// (every pixel painted, none shows through), P3 = 0, and 'q'; then the
// image and ST.
inline constexpr std::string_view kSixelImageStart = "\x1bP0;0;0q";

// A sequence with parameters: CSI, the numbers separated by ';', the final
// byte. A parameter left out takes its default (1 for the cursor moves).
inline void append_control_sequence(std::string& out, char final_byte, std::initializer_list<int> parameters) {
  out += kControlSequenceIntroducer;
  const char* separator = "";
  for (const int parameter : parameters) {
    out += separator;
    out += std::to_string(parameter);
    separator = ";";
  }
  out += final_byte;
}

// Plain attributes, the cursor home, the whole display erased.
inline void append_clear_terminal(std::string& out) {
  out += kSelectGraphicRenditionReset;
  out += kCursorHome;
  out += kEraseInDisplayAll;
}

// Mouse reports in SGR form, and in pixels where `pixels` (the cell size is
// known), with the question whether the terminal took that mode.
inline void append_mouse_reports_on(std::string& out, bool pixels) {
  out += kSetMouseButtonReports;
  out += kSetMouseDragReports;
  out += kSetSgrMouseReports;
  if (!pixels) return;
  out += kSetSgrPixelMouseReports;
  out += kRequestSgrPixelMouseMode;
}

inline void append_mouse_reports_off(std::string& out) {
  out += kResetSgrPixelMouseReports;
  out += kResetSgrMouseReports;
  out += kResetMouseDragReports;
  out += kResetMouseButtonReports;
}

// From the graphics screen back to the normal screen: no mouse reports,
// plain attributes,
// sixel images back to moving the cursor below them (where they were
// drawn), the normal screen, the cursor shown.
inline void append_leave_graphics(std::string& out, bool sixel) {
  append_mouse_reports_off(out);
  out += kSelectGraphicRenditionReset;
  if (sixel) out += kResetSixelCursorRightOfImage;
  out += kLeaveAlternateScreen;
  out += kShowCursor;
}

}  // namespace splane
