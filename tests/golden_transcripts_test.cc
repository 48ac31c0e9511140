// A typical session of each program, kept in its testdata/ folder, run by
// the built program through a pipe: the transcript must come out byte for
// byte, the exit status 0 and nothing on standard error.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/program_pipe.h"
#include "machine/testing/scratch_folder.h"

namespace splane {
namespace {

struct GoldenCase {
  const char* program;
  const char* written;  // a file the session writes, kept in PROGRAM/testdata/ as PROGRAM-NAME; or none
};

TEST(GoldenTranscripts, EveryProgramReproducesItsTypicalSession) {
  const GoldenCase cases[] = {{"timeresp", nullptr}, {"gainphase", nullptr}, {"complex", nullptr},
                              {"rootfind", nullptr}, {"factmul", nullptr},   {"colpick", "picked.dat"}};
  for (const GoldenCase& c : cases) {
    const ScratchFolder folder("splane-golden");
    folder.write("logger.dat", golden_logger_data());
    const GoldenSession golden = golden_session(c.program);
    const ProgramRun run = run_program_binary(c.program, golden.input, folder.path());
    EXPECT_EQ(run.status, 0) << c.program << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << c.program;
    EXPECT_EQ(run.output, golden.output) << c.program;
    if (c.written == nullptr) continue;
    const std::string kept = std::string(c.program) + "/testdata/" + c.program + "-" + c.written;
    EXPECT_EQ(folder.read(c.written), read_source_file(kept)) << kept;
  }
}

}  // namespace
}  // namespace splane
