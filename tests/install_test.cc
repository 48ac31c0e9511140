// The suite as it is installed: by cmake --install into a prefix, and by
// its Debian package unpacked into a folder. The programs run from there,
// in a folder of their own, with nothing of the build tree; the package is
// one that lintian passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "common/testing/program_pipe.h"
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
  const std::string doc = prefix + "share/doc/splane/";
  std::set<std::string> files = {doc + "README.md",
                                 doc + "copyright",
                                 doc + "changelog.gz",
                                 doc + "docs/images/timeresp-1.png",
                                 doc + "docs/images/gainphase-1.png",
                                 doc + "docs/images/complex-1.png",
                                 prefix + "share/man/man7/splane.7.gz"};
  for (const std::string program : kProgramNames) {
    files.insert(prefix + "bin/" + program);
    files.insert(prefix + "share/man/man1/" + program + ".1.gz");
  }
  return files;
}

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The links of the installed README that point into the installation (not
// to the web), each that does not lead to an installed file.
std::string broken_readme_links(const fs::path& doc) {
  const std::string readme = read_text(doc / "README.md");
  std::string broken;
  const std::regex link(R"(\]\(([^)#\s]+)[^)]*\))");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), link); it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1].str();
    if (target.find("://") != std::string::npos) continue;
    if (!fs::is_regular_file(doc / target)) broken += target + " ";
  }
  return broken;
}

// The installed man pages, uncompressed, are the pages the build made.
std::string pages_that_differ(const fs::path& man) {
  std::string faults;
  std::vector<std::string> pages = {"man7/splane.7"};
  for (const std::string program : kProgramNames) pages.push_back("man1/" + program + ".1");
  for (const std::string& page : pages) {
    const ProgramRun unpacked = run_tool("/bin/gzip", {"-d", "-c", (man / (page + ".gz")).string()});
    const fs::path built = fs::path(SPLANE_BUILD_DIR) / "docs" / "man" / fs::path(page).filename();
    if (unpacked.status != 0 || unpacked.output != read_text(built)) faults += page + " ";
  }
  return faults;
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
  ScratchFolder scratch;
  const fs::path prefix = scratch.path() / "prefix";
  const ProgramRun install = run_tool(SPLANE_CMAKE, {"--install", SPLANE_BUILD_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  EXPECT_EQ(files_under(prefix), installed_files(""));
  for (const std::string program : kProgramNames) {
    const fs::perms perms = fs::status(prefix / "bin" / program).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
  }
  EXPECT_EQ(broken_readme_links(prefix / "share" / "doc" / "splane"), "");
  EXPECT_EQ(pages_that_differ(prefix / "share" / "man"), "");
  fs::create_directory(scratch.path() / "work");
  EXPECT_EQ(run_installed(prefix / "bin", scratch.path() / "work"), "");
}

// The licence in the package's copyright file is the one at the root of the
// source, word for word.
TEST(Install, CopyrightFileHoldsTheLicence) {
  const std::string copyright = read_text(fs::path(SPLANE_SOURCE_DIR) / "cmake" / "debian" / "copyright");
  const std::string licence = read_text(fs::path(SPLANE_SOURCE_DIR) / "LICENSE");
  ASSERT_NE(licence.find("Copyright (c) "), std::string::npos);
  const std::string holder = "The splane developers";
  EXPECT_NE(licence.find(holder), std::string::npos);
  EXPECT_NE(copyright.find("Copyright: "), std::string::npos);
  EXPECT_NE(copyright.find(holder), std::string::npos);
  // The licence's body, from its grant on, as a field of the copyright file:
  // each line indented by one blank, an empty line as " .".
  std::string field;
  std::istringstream lines(licence.substr(licence.find("Permission is hereby granted")));
  for (std::string line; std::getline(lines, line);) field += line.empty() ? " .\n" : " " + line + "\n";
  EXPECT_NE(copyright.find("\nLicense: Expat\n" + field), std::string::npos) << copyright;
}

std::string field_of(const fs::path& package, const std::string& field) {
  const ProgramRun run = run_tool(SPLANE_DPKG_DEB, {"--field", package.string(), field});
  return run.status == 0 ? run.output : "(" + run.errors + ")";
}

TEST(DebianPackage, DeclaresItsDependenciesAndRunsUnpacked) {
  ScratchFolder scratch;
  const ProgramRun cpack = run_tool(SPLANE_CPACK, {"-G", "DEB", "--config", SPLANE_BUILD_DIR "/CPackConfig.cmake", "-B",
                                                   (scratch.path() / "out").string()});
  ASSERT_EQ(cpack.status, 0) << cpack.output << cpack.errors;
  const fs::path package = scratch.path() / "out" / ("splane_" + project_version() + "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(package)) << cpack.output;

  EXPECT_EQ(field_of(package, "Package"), "splane\n");
  EXPECT_EQ(field_of(package, "Version"), project_version() + "\n");
  // The libraries the programs link or load, each as the package that
  // brings it.
  const std::string depends = field_of(package, "Depends");
  for (const char* library : {"libc6", "libpng16-16", "libasound2"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  }

  const fs::path root = scratch.path() / "root";
  const ProgramRun unpack = run_tool(SPLANE_DPKG_DEB, {"-x", package.string(), root.string()});
  ASSERT_EQ(unpack.status, 0) << unpack.errors;
  EXPECT_EQ(files_under(root), installed_files("usr/"));
  EXPECT_EQ(broken_readme_links(root / "usr" / "share" / "doc" / "splane"), "");
  fs::create_directory(scratch.path() / "work");
  EXPECT_EQ(run_installed(root / "usr" / "bin", scratch.path() / "work"), "");

  // No error and no warning: a copyright file, a changelog, compressed
  // pages, stripped programs, dependencies that hold. Lintian's notes on
  // running as root go to standard error, its findings to standard output.
  const ProgramRun lintian = run_tool(SPLANE_LINTIAN, {"--fail-on", "error,warning", package.string()});
  EXPECT_EQ(lintian.status, 0) << lintian.output << lintian.errors;
  std::istringstream found(lintian.output);
  for (std::string line; std::getline(found, line);) {
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  }
}

}  // namespace
}  // namespace splane
