/*
 * Passes the model and its pending screen events to each device in turn, then drops events and
 * tones so none arrives twice.
 */
#include "machine/machine.h"

namespace splane {

void Machine::present() {
  for (Device* device : devices_) device->present(model_, model_.screen.events());
  forget_handed_over();
}

void Machine::follow() {
  for (Device* device : devices_) device->follow(model_, model_.screen.events());
  forget_handed_over();
}

void Machine::forget_handed_over() {
  model_.screen.forget_events();
  model_.speaker.forget_queued();
}

void Machine::finish(RunEnding ending) {
  // Goes before present(), which delivers any graphics_left event logged here.
  model_.screen.finish();
  present();
  for (Device* device : devices_) device->finish(ending);
}

}  // namespace splane
