// The screen work of a plotting program, measured on the program's own plot
// request: each program's bench registers these with its request.
#pragma once

#include <benchmark/benchmark.h>

#include "common/plot_display.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// A whole show_plot: scaled, drawn, the cursor run until ESC and the end
// question answered, the graphics screen written out as a stream writes it
// when it is left. Counter: the bytes the stream got.
void show_plot_kernel(benchmark::State& state, const PlotRequest& request);

// One cursor step on the screen model: the marker taken off one point and
// set on the next, and the read-out printed anew.
void cursor_step_kernel(benchmark::State& state, const PlotRequest& request);

// The terminal kernels run on windows of these sizes: the arguments are the
// window's columns and rows.
void window_sizes(benchmark::internal::Benchmark* benchmark);

// The same step and the terminal display's update that shows it: only the
// cells that changed. Counters: the mean bytes a step sends, and the most
// any step sends over a walk to the last point and back.
void terminal_step_kernel(benchmark::State& state, const PlotRequest& request);

// The pictures a terminal display may show the graphics screen as.
enum class PictureKind { braille, sixel, kitty };

// The picture kernels run on each kind of picture at windows of these
// sizes and cells of these pixels (those of common terminal fonts): the
// arguments are the kind, the window's columns and rows, and a cell's
// width and height in pixels.
void picture_windows(benchmark::internal::Benchmark* benchmark);

// A cursor step and the update that shows it, in each kind of picture, and
// then an update with nothing changed. Counters: the mean bytes a step
// sends, and all the bytes the unchanged updates sent.
void picture_step_kernel(benchmark::State& state, const PlotRequest& request);

// An update after a key that changed nothing (a pasted character the
// plot ignores). Counter: all the bytes sent, which must be none.
void picture_unchanged_kernel(benchmark::State& state, const PlotRequest& request);

// The whole plot on a terminal just cleared: every cell that is not blank.
// Counter: the bytes.
void terminal_plot_kernel(benchmark::State& state, const PlotRequest& request);

}  // namespace splane
