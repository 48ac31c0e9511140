/*
 * Runs small programs against a Console whose keyboard is a script and compares the whole
 * transcript, so every blank and line end counts. Most tests give a ScriptedSession its input, run
 * a lambda on the console and then read back status, transcript, errors or tones. The last two
 * wire a Machine by hand around a keyboard that records what had reached the output at each
 * request, which a finished transcript cannot show.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include "common/testing/scripted_session.h"
#include "machine/io/stream_display.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

TEST(Console, PromptsEchoAnswersAndRefuseBadLines) {
  // Three bad answers, then a good one. The empty line reads its first number as 0 and then lacks
  // a second. 1e39 lacks one too, but its value is out of single-precision range and parsing ends
  // there, hence "Overflow" before "Redo from start".
  ScriptedSession session("1,2,3\n\n1e39\n4, 5\n");
  const int status = session.run([](Console& console) {
    const auto [a, b] = console.input_two_reals("  a and m : ");
    console.print_number(a + b);
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(session.transcript(),
            "  a and m : ? 1,2,3\nRedo from start\n"
            "  a and m : ? \nRedo from start\n"
            "  a and m : ? 1e39\nOverflow\nRedo from start\n"
            "  a and m : ? 4, 5\n 9 \n");
}

TEST(Console, ItemsThatDoNotFitStartOnTheNextLineAndZonesEndTheLineNearTheEdge) {
  ScriptedSession session("");
  session.run([](Console& console) {
    console.print_text(std::string(74, 'x'), LineEnding::none);
    console.print_text("abcdefghij");  // 10 characters, 7 columns left
    console.print_number(Real(1.0), LineEnding::next_zone);
    console.print_number(Real(2.0), LineEnding::next_zone);
    // Fourteen characters fill columns 29 to 42 exactly, so the 3 follows without a gap at column
    // 43, itself a zone start.
    console.print_text(std::string(14, 'y'), LineEnding::none);
    console.print_number(Real(3.0), LineEnding::next_zone);  // from column 46 to the zone at 57
    console.print_number(Real(4.0), LineEnding::next_zone);  // in the zone at 57: the line ends
    console.print_text("end");
    return 0;
  });
  // A one-digit number takes three columns with its sign place and trailing blank, which leaves 11
  // of the zone's 14.
  const std::string blanks(11, ' ');
  EXPECT_EQ(session.transcript(), std::string(74, 'x') + "\nabcdefghij\n 1 " + blanks + " 2 " + blanks +
                                      std::string(14, 'y') + " 3 " + blanks + " 4 \nend\n");
}

// Zones start at columns 1, 15, 29, 43 and 57; from a cursor in the zone
// at 57 or beyond, the next zone would leave fewer than 14 columns and the
// line ends instead.
TEST(Console, NextZoneGoesToTheZoneStartAfterTheCursor) {
  struct ZoneCase {
    int first_column, last_column;  // of the cursor before the next zone
    int zone;                       // where the next item stands; 0: on the next line
  };
  // The ranges cover columns 1 to 80 in order and without gaps, because the expected text is built
  // by walking them in step with the printing loop.
  const ZoneCase cases[] = {{1, 14, 15}, {15, 28, 29}, {29, 42, 43}, {43, 56, 57}, {57, 80, 0}};
  ScriptedSession session("");
  session.run([](Console& console) {
    for (int column = 1; column <= 80; ++column) {
      // column - 1 characters leave the cursor at `column`; for column 1 the text is empty and the
      // zone move alone must still reach column 15.
      console.print_text(std::string(column - 1, 'x'), LineEnding::next_zone);
      console.print_text("|");
    }
    return 0;
  });
  std::string expected;
  for (const ZoneCase& c : cases) {
    for (int column = c.first_column; column <= c.last_column; ++column) {
      // From column 14 one blank leads to 15; from column 15, already a zone start, 14 blanks lead
      // on to 29.
      expected += std::string(column - 1, 'x') + (c.zone == 0 ? "\n" : std::string(c.zone - column, ' ')) + "|\n";
    }
  }
  EXPECT_EQ(session.transcript(), expected);
}

TEST(Console, PrintingPastColumnEightyWraps) {
  ScriptedSession session("");
  session.run([](Console& console) {
    // One character per call, so the wrap comes from the cursor passing the edge and not from an
    // item too long for the rest of the line.
    for (int i = 0; i < 85; ++i) console.print_text("z", LineEnding::none);
    // The empty text ends the line that the last five characters left open.
    console.print_text("");
    return 0;
  });
  EXPECT_EQ(session.transcript(), std::string(80, 'z') + "\n" + std::string(5, 'z') + "\n");
}

TEST(Console, FailureStopNamesItsPlaceAndWaitsForAKey) {
  ScriptedSession session("Q\n");
  const int status = session.run([](Console& console) {
    // The line is left open on purpose: the failure message must begin on a line of its own.
    console.print_text("before", LineEnding::none);
    in_stage("test stage", [] { return Real(1.0) / Real(0.0); });
    console.print_text("never");
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session.transcript(), "before\nDivision by zero in test stage\nHit any key to return to system\n");
}

TEST(Console, EndOfInputEndsTheProgramWithStatusOneAndAMessage) {
  // No input at all, input that ends after a good answer, and input that ends in a lone escape
  // byte.
  for (const char* script : {"", "12\n", "12\n\x1b"}) {
    ScriptedSession session(script);
    const int status = session.run([](Console& console) {
      // Nothing in the loop leaves it, so only the end of input can stop this program.
      for (;;) console.input_real("n");
      return 0;
    });
    EXPECT_EQ(status, 1) << script;
    EXPECT_NE(session.errors().find("input ended"), std::string::npos);
  }
}

TEST(Console, AFinalLineWithoutItsLineEndStillCounts) {
  ScriptedSession session("7");
  session.run([](Console& console) {
    console.print_number(console.input_real(""));
    return 0;
  });
  // The answer's line is ended on the screen although the script holds no line end.
  EXPECT_EQ(session.transcript(), "? 7\n 7 \n");
}

TEST(Console, ControlCharactersInTextsReachTheScreenReplaced) {
  ScriptedSession session("\x1b[31mred\x07\n");
  session.run([](Console& console) {
    console.print_text(console.input_text("T"));
    return 0;
  });
  // These searches cover the echo of the typed answer as well as the printed copy.
  EXPECT_EQ(session.transcript().find('\x1b'), std::string::npos);
  EXPECT_EQ(session.transcript().find('\x07'), std::string::npos);
  // EF BF BD is U+FFFD in UTF-8. Only the control bytes are replaced; the "[31m" after the escape
  // stays as plain text.
  EXPECT_NE(session.transcript().find("\xEF\xBF\xBD[31mred\xEF\xBF\xBD"), std::string::npos);
}

TEST(Console, KeysAreDecodedFromTheInputBytes) {
  // Both arrow forms, ESC [ and ESC O, are covered, and an escape followed by a line end is the
  // escape key itself. The line end after each key must not turn up as a key or as an empty answer
  // to the later prompt.
  ScriptedSession session("\x1b[C\n\x1bOD\nM\n\x1b\nafter\n");
  std::vector<Key> keys;
  // A static pointer needs no capture, so the lambda reaches the vector while capturing nothing.
  static std::vector<Key>* seen;
  seen = &keys;
  session.run([](Console& console) {
    for (int i = 0; i < 4; ++i) {
      // read_key does not block and gives the empty key when nothing waits, so each round waits
      // and asks again.
      Key key;
      while ((key = console.read_key()).empty()) console.wait_for_key();
      seen->push_back(key);
    }
    console.print_text(console.input_text(""));
    return 0;
  });
  const std::vector<Key> expected = {Key::named(KeyName::right), Key::named(KeyName::left), Key::of('M'),
                                     Key::named(KeyName::escape)};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(session.transcript(), "? after\nafter\n");
}

TEST(Console, TonesAreQueuedInOrder) {
  ScriptedSession session("");
  session.run([](Console& console) {
    console.tone(350, Real(5.0));
    console.tone(250, Real(0.7));
    return 0;
  });
  ASSERT_EQ(session.tones().size(), 2u);
  EXPECT_EQ(session.tones()[0], (Tone{350, 5.0f}));
  // Real holds 0.7 in single precision, so the queued duration equals 0.7f exactly.
  EXPECT_EQ(session.tones()[1], (Tone{250, 0.7f}));
}

// A keyboard that says a line or a key is waiting as it is told, and notes
// what the transcript held each time it was asked for one.
struct TellingKeyboard : Keyboard {
  explicit TellingKeyboard(const StringSink& shown_on) : sink(shown_on) {}
  std::optional<std::string> read_line(LineEcho& echo) override {
    // Noted before the echo, so a snapshot never holds the answer to its own prompt.
    shown.push_back(sink.text());
    echo.show("7", 1);
    return "7";
  }
  std::optional<Key> poll_key() override {
    shown.push_back(sink.text());
    return Key::of(U'k');
  }
  // Returns at once, having only noted the output; the test cannot hang here.
  void wait_for_key() override { shown.push_back(sink.text()); }
  bool line_waiting() override { return waiting; }
  bool key_waiting() override { return waiting; }
  const StringSink& sink;
  bool waiting = false;
  std::vector<std::string> shown;
};

struct TellingFixture {
  explicit TellingFixture(bool waiting) : display(sink), keyboard(sink), machine(keyboard), console(machine) {
    keyboard.waiting = waiting;
    machine.add_device(display);
  }
  // Members are built in this order and each one refers to an earlier one: display and keyboard to
  // the sink, machine to the keyboard, console to the machine. Keep the order when adding members.
  StringSink sink;
  StreamDisplay display;
  TellingKeyboard keyboard;
  Machine machine;
  Console console;
};

TEST(Console, ShowsEverythingBeforeAWaitAndLeavesWhatIsAlreadyWaitingToOnePresent) {
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "the input holds the answers and keys" : "the input is waited for");
    TellingFixture f(waiting);
    f.console.input_real("A ");
    f.console.print_text("B");
    f.console.wait_for_key();
    f.console.read_key();
    f.console.input_real("C ");
    f.machine.finish(RunEnding::normal);
    // One entry for each keyboard request: line, key wait, key poll, line. The middle two are
    // equal because nothing is printed between them.
    const std::vector<std::string> before_wait{"A ? ", "A ? 7\nB\n", "A ? 7\nB\n", "A ? 7\nB\nC ? "};
    // With input already waiting, all four requests find the output still empty; the text goes out
    // by the time finish returns.
    EXPECT_EQ(f.keyboard.shown, waiting ? std::vector<std::string>(4, "") : before_wait);
    EXPECT_EQ(f.sink.text(), "A ? 7\nB\nC ? 7\n");
  }
}

// The log is handed over at every read, so it holds no more than one
// prompt's; what the display holds back waits for the next real wait, or
// goes out once it has grown long. (The console once kept the log itself
// until it reached 1024 events.)
TEST(Console, AScriptThatHoldsItsAnswersKeepsNoLogBehindAndWritesALongTranscriptAtOnce) {
  for (const int lines : {10, 10000}) {
    SCOPED_TRACE(lines);
    TellingFixture f(true);
    for (int i = 0; i < lines; ++i) f.console.print_text("line");
    f.console.input_real("A ");
    // No text event may remain in the log after the read, even where the display has not written
    // the text yet.
    for (const ScreenEvent& event : f.machine.screen().events()) EXPECT_NE(event.kind, ScreenEventKind::text);
    ASSERT_EQ(f.keyboard.shown.size(), 1u);
    // Ten lines are 50 bytes and are still held back at the read; 10000 lines are 50000 bytes, and
    // part of them must already be out.
    EXPECT_EQ(f.keyboard.shown[0].empty(), lines == 10);
    f.machine.finish(RunEnding::normal);
    std::string expected;
    for (int i = 0; i < lines; ++i) expected += "line\n";
    EXPECT_EQ(f.sink.text(), expected + "A ? 7\n");
  }
}

}  // namespace
}  // namespace splane
