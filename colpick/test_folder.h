// A scratch folder of its own for each colpick test, with small helpers to
// lay out data files in it; removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "machine/testing/scratch_folder.h"

namespace splane::colpick {

class TestFolder : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return scratch_.file(name); }
  void write(const std::string& name, const std::string& bytes) const { scratch_.write(name, bytes); }
  std::string read(const std::string& name) const { return scratch_.read(name); }
  // The names in the folder, sorted, to see that nothing was left behind.
  std::string listing() const {
    std::string text;
    for (const std::string& name : scratch_.names()) text += name + " ";
    return text;
  }

  ScratchFolder scratch_{"colpick-test"};
  const std::string folder_ = scratch_.path().string();
};

// The values 1, 2, 3, ... one to a line.
inline std::string counting_values(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

}  // namespace splane::colpick
