#include "machine/machine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/testing/no_keys.h"

namespace splane {
namespace {

// What one call brought a device: the kinds of the events and the tones
// queued since the last present (present), or the ending (finish).
struct Note {
  std::string device;
  std::vector<ScreenEventKind> kinds;
  size_t tones = 0;
  std::optional<RunEnding> ending;
  // Compares every field, which lets the test compare two whole lists of notes.
  friend bool operator==(const Note&, const Note&) = default;
};

struct NotingDevice : Device {
  NotingDevice(const char* device_name, std::vector<Note>& into) : name(device_name), notes(into) {}
  void present(const Model& model, std::span<const ScreenEvent> events) override {
    Note note{name, {}, model.speaker.queued().size(), std::nullopt};
    for (const ScreenEvent& event : events) note.kinds.push_back(event.kind);
    notes.push_back(note);
  }
  void finish(RunEnding ending) override { notes.push_back(Note{name, {}, 0, ending}); }
  std::string name;
  std::vector<Note>& notes;
};

TEST(Machine, EveryDeviceGetsTheLogOnceInOrderAndFinishesAfterTheLastPresent) {
  NoKeys keys;
  Machine machine(keys);
  std::vector<Note> notes;
  NotingDevice display("display", notes);
  NotingDevice saver("saver", notes);
  machine.add_device(display);
  machine.add_device(saver);

  machine.screen().put_character(U'a');
  machine.screen().line_end();
  machine.speaker().play({440, 1});
  machine.present();
  machine.present();  // nothing new
  machine.screen().set_mode(ScreenMode::graphics);
  machine.finish(RunEnding::input_ended);  // the graphics screen still shown counts as left

  using enum ScreenEventKind;
  const std::vector<ScreenEventKind> text_written{text, line_end};
  const std::vector<ScreenEventKind> graphics{mode_set, graphics_left};
  EXPECT_EQ(notes, (std::vector<Note>{
                       {"display", text_written, 1, std::nullopt},
                       {"saver", text_written, 1, std::nullopt},
                       {"display", {}, 0, std::nullopt},
                       {"saver", {}, 0, std::nullopt},
                       {"display", graphics, 0, std::nullopt},
                       {"saver", graphics, 0, std::nullopt},
                       {"display", {}, 0, RunEnding::input_ended},
                       {"saver", {}, 0, RunEnding::input_ended},
                   }));
  EXPECT_TRUE(machine.screen().events().empty());
  // Taken by every device, the tone is dropped: the queue never grows with
  // the length of a session.
  EXPECT_TRUE(machine.speaker().queued().empty());
}

// A device that holds what it follows notes it apart from a present.
struct HoldingDevice : NotingDevice {
  using NotingDevice::NotingDevice;
  void follow(const Model& model, std::span<const ScreenEvent> events) override {
    const std::string presented = name;
    name += " held";
    present(model, events);
    name = presented;
  }
};

TEST(Machine, AFollowHandsEveryDeviceTheLogAndTheTonesOnceAndKeepsNeither) {
  NoKeys keys;
  Machine machine(keys);
  std::vector<Note> notes;
  HoldingDevice display("display", notes);
  NotingDevice saver("saver", notes);  // holds nothing: it presents
  machine.add_device(display);
  machine.add_device(saver);

  machine.screen().put_character(U'a');
  machine.speaker().play({440, 1});
  machine.follow();
  EXPECT_TRUE(machine.screen().events().empty());
  EXPECT_TRUE(machine.speaker().queued().empty());
  machine.screen().line_end();
  machine.present();

  using enum ScreenEventKind;
  EXPECT_EQ(notes, (std::vector<Note>{
                       {"display held", {text}, 1, std::nullopt},
                       {"saver", {text}, 1, std::nullopt},
                       {"display", {line_end}, 0, std::nullopt},
                       {"saver", {line_end}, 0, std::nullopt},
                   }));
}

}  // namespace
}  // namespace splane
