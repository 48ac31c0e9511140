// The model of one program run: the screen and the speaker. Only the
// console services write it; the devices read it.
#pragma once

#include "machine/model/screen.h"
#include "machine/model/speaker.h"

namespace splane {

struct Model {
  Screen screen;
  Speaker speaker;
};

}  // namespace splane
