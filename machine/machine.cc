#include "machine/machine.h"

namespace splane {

void Machine::present() {
  for (Device* device : devices_) device->present(model_, model_.screen.events());
  model_.screen.forget_events();
  model_.speaker.forget_queued();
}

void Machine::finish(RunEnding ending) {
  model_.screen.finish();
  present();
  for (Device* device : devices_) device->finish(ending);
}

}  // namespace splane
