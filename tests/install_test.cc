// The suite as it is installed: by cmake --install into a prefix, and by
// its Debian package unpacked into a folder. The programs run from there,
// in a folder of their own, with nothing of the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "common/program_pipe.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/program_sessions.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

ProgramRun run_tool(const char* tool, const std::vector<std::string>& arguments) {
  return run_program_at(tool, arguments, "");
}

// Every file under `root`, as paths relative to it.
std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

std::set<std::string> installed_files(const std::string& prefix) {
  std::set<std::string> files = {prefix + "share/doc/splane/README.md", prefix + "share/man/man7/splane.7"};
  for (const std::string program : kProgramNames) {
    files.insert(prefix + "bin/" + program);
    files.insert(prefix + "share/man/man1/" + program + ".1");
  }
  return files;
}

// Runs --version of each program in bin, and each sample session, from a
// folder of its own; reports what went wrong.
std::string run_installed(const fs::path& bin, const fs::path& folder) {
  std::string faults;
  const std::string version = project_version();
  for (const std::string program : kProgramNames) {
    const ProgramRun shown = run_program_at(bin / program, std::vector<std::string>{"--version"}, "", folder);
    if (shown.status != 0 || shown.output != program + " (splane) " + version + "\n") {
      faults += program + " --version: status " + std::to_string(shown.status) + ", '" + shown.output + "'\n";
    }
  }
  return faults + run_sample_sessions(bin, folder);
}

TEST(Install, PutsTheProgramsPagesAndReadmeUnderThePrefixAndTheyRunFromThere) {
  ScratchDirectory scratch;
  const fs::path prefix = scratch.path / "prefix";
  const ProgramRun install = run_tool(SPLANE_CMAKE, {"--install", SPLANE_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  EXPECT_EQ(files_under(prefix), installed_files(""));
  for (const std::string program : kProgramNames) {
    const fs::perms perms = fs::status(prefix / "bin" / program).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
  }
  fs::create_directory(scratch.path / "work");
  EXPECT_EQ(run_installed(prefix / "bin", scratch.path / "work"), "");
}

std::string field_of(const fs::path& package, const std::string& field) {
  const ProgramRun run = run_tool(SPLANE_DPKG_DEB, {"--field", package.string(), field});
  return run.status == 0 ? run.output : "(" + run.errors + ")";
}

TEST(DebianPackage, DeclaresItsDependenciesAndRunsUnpacked) {
  ScratchDirectory scratch;
  const ProgramRun cpack = run_tool(SPLANE_CPACK, {"-G", "DEB", "--config", SPLANE_BUILD_DIR "/CPackConfig.cmake", "-B",
                                                   (scratch.path / "out").string()});
  ASSERT_EQ(cpack.status, 0) << cpack.output << cpack.errors;
  const fs::path package = scratch.path / "out" / ("splane_" + project_version() + "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(package)) << cpack.output;

  EXPECT_EQ(field_of(package, "Package"), "splane\n");
  EXPECT_EQ(field_of(package, "Version"), project_version() + "\n");
  // The libraries the programs link or load, each as the package that
  // brings it.
  const std::string depends = field_of(package, "Depends");
  for (const char* library : {"libc6", "libpng16-16", "libasound2"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  }

  const fs::path root = scratch.path / "root";
  const ProgramRun unpack = run_tool(SPLANE_DPKG_DEB, {"-x", package.string(), root.string()});
  ASSERT_EQ(unpack.status, 0) << unpack.errors;
  EXPECT_EQ(files_under(root), installed_files("usr/"));
  fs::create_directory(scratch.path / "work");
  EXPECT_EQ(run_installed(root / "usr" / "bin", scratch.path / "work"), "");
}

}  // namespace
}  // namespace splane
