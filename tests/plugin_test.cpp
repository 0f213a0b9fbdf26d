// The module in the host program: banner, command table, menu toggle, the
// registry's error boxes and the chart dialog's repeated runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::RunCadhost;

// Counts the places where part occurs in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// A registry file of the given body in the scratch folder; returns its path.
std::string RegistryFile(const std::string& name, const std::string& body) {
  // The header line and the blank line after it are added here, so a body starts directly with its
  // bracketed key and brings its own CRLF line ends.
  const std::string path = cadhost_test::ScratchDir() + "/" + name;
  cadhost_test::WriteFile(path, "Windows Registry Editor Version 5.00\r\n\r\n" + body);
  return path;
}

TEST(PluginE2eTest, LoadPrintsTheBanner) {
  const auto run = RunCadhost({}, "");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  // The banner opens the transcript, with no empty line before it.
  EXPECT_TRUE(run.out.starts_with("Rirudir v1.1(10.04.2012)\nRirudir - grafony inżynierskie\n"))
      << Describe(run);
}

// Each name is typed in a letter case of its own and must still reach its command. The absence of
// "Unknown command" alone would not show which command ran, so a text of that command is looked
// for as well.
TEST(PluginE2eTest, EveryCommandNameStartsItsCommandInAnyCase) {
  struct Case {
    const char* script;
    const char* shows;  // a text only that command prints
  };
  const Case cases[] = {
      {"gRAFON\ndump\nclick 2\n", "Ustawienia"},          {"OZNACZ\ndump\nclick 2\n", "8006"},
      {"aproksymacja\nESC\n", "Wybierz punkty"},          {"POWIERZCHNIA\nESC\n", "Wskaż obiekty"},
      {"rirudir\n", "Menu group \"Rirudir1_1\" loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto run = RunCadhost({}, c.script);
    EXPECT_EQ(run.out.find("Unknown command"), std::string::npos) << Describe(run);
    EXPECT_NE(run.out.find(c.shows), std::string::npos) << Describe(run);
  }
}

TEST(PluginE2eTest, TwoMenuTogglesLoadThenUnloadTheMenuGroup) {
  const auto run = RunCadhost({}, "Rirudir\nRirudir\nRirudir\n");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  const std::string loaded = "Menu group \"Rirudir1_1\" loaded.";
  const std::string unloaded = "Menu group \"Rirudir1_1\" unloaded.";
  // The quote and space before "loaded." keep this search from matching inside the "unloaded."
  // message, so the two positions can be compared.
  const std::size_t first = run.out.find(loaded);
  const std::size_t second = run.out.find(unloaded);
  ASSERT_NE(first, std::string::npos) << Describe(run);
  ASSERT_NE(second, std::string::npos) << Describe(run);
  EXPECT_LT(first, second);
  // The script toggles three times: load, unload, load. Searching from the unload message onward
  // finds the third toggle's message and not the first one's.
  EXPECT_NE(run.out.find(loaded, second), std::string::npos) << Describe(run);
  // The menu file's path is the installation folder's, as the module built it.
  EXPECT_NE(run.out.find("\\Rirudir\\Menu\\Rirudir.mnu"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.err.find("open object"), std::string::npos) << Describe(run);
}

TEST(PluginE2eTest, MissingInstallationFolderShowsTheErrorBoxesAndStopsTheScript) {
  struct Case {
    const char* name;
    std::string body;
    int boxes;
  };
  const Case cases[] = {
      {"novalue.reg", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\r\n\"Other\"=\"x\"\r\n", 1},
      {"nokey.reg", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each box waits for its OK.
    std::string script = "Rirudir\n";
    for (int i = 0; i < c.boxes; ++i) script += "OK\n";
    script += "Grafon\ndump\nclick 2\n";
    const auto run = RunCadhost({"--registry", RegistryFile(c.name, c.body)}, script);
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_EQ(Count(run.out, "Błąd podczas operacji na rejestrach"), c.boxes) << Describe(run);
    EXPECT_NE(run.out.find("The system cannot find the file specified."), std::string::npos)
        << Describe(run);
    EXPECT_EQ(Count(run.out, "Registry read failed"), 1) << Describe(run);
    EXPECT_EQ(run.out.find("menu file"), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("loaded."), std::string::npos) << Describe(run);
    // The registry error left the command, so the script stops there.
    EXPECT_NE(run.err.find("standard input:" + std::to_string(1 + c.boxes) +
                           ": command Rirudir (line 1) failed, so the script stops here: "
                           "error: Registry read failed"),
              std::string::npos)
        << Describe(run);
    EXPECT_EQ(run.out.find("Ustawienia"), std::string::npos) << Describe(run);
  }
}

TEST(PluginE2eTest, ChartDialogOpensOnEveryRun) {
  const auto run = RunCadhost({}, "Grafon\ndump\nclick 2\nGrafon\ndump\nclick 2\n");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  // One match per dump is expected, so 2 shows that the second run opened the dialog with the same
  // tab captions as the first.
  EXPECT_EQ(Count(run.out, "tabs=[Dane|Ustawienia|Funkcje]"), 2) << Describe(run);
}

}  // namespace

namespace {

// ESC in a dialog cancels it as the key does; a snapshot that cannot be
// written fails the command that showed the dialog, so the script stops.
TEST(PluginE2eTest, EscClosesADialogAndAFailedSnapshotStopsTheScript) {
  for (const char* cancel : {"ESC", "key ESC"}) {
    const auto run = RunCadhost({}, std::string("Oznacz\n") + cancel + "\nREGEN\n");
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_NE(run.out.find("Command: REGEN"), std::string::npos) << Describe(run);
    EXPECT_EQ(run.err, "") << Describe(run);
  }
  const std::string dir = cadhost_test::ScratchDir();
  const auto saved = RunCadhost({}, "Oznacz\nsnapshot " + dir + "/oznacz.svg\nclick 2\nREGEN\n");
  EXPECT_EQ(saved.exit_code, 0) << Describe(saved);
  EXPECT_NE(cadhost_test::ReadFile(dir + "/oznacz.svg").find("</svg>"), std::string::npos);
  const auto failed =
      RunCadhost({}, "Oznacz\nsnapshot " + dir + "/no/such/folder.svg\nclick 2\nREGEN\n");
  EXPECT_EQ(failed.exit_code, 1) << Describe(failed);
  EXPECT_NE(failed.err.find("standard input:2: dialog 8006: snapshot " + dir +
                            "/no/such/folder.svg: cannot write: No such file or directory in "
                            "command Oznacz (line 1), so the script stops here"),
            std::string::npos)
      << Describe(failed);
  EXPECT_EQ(failed.out.find("Command: REGEN"), std::string::npos) << Describe(failed);
}

// Every failure in a script stops it where it happened, with the line and
// the reason, and the run fails: a dialog action that cannot be done (the
// dialog is then closed as at the end of the script), a pick that misses,
// a curve command given no curve. Nothing after the line is typed.
TEST(PluginE2eTest, EveryFailureStopsTheScriptAtItsLine) {
  struct Case {
    const char* name;
    std::string script;
    std::string err;
  };
  const std::string line = "LINE\n0,0\n10,0\n\n";
  const Case cases[] = {
      {"no such control", "Grafon\nclick 424242\nclick 2\n",
       "standard input:2: dialog 8000: no control 424242 in command Grafon (line 1)"},
      {"unknown key", "Grafon\nkey FOO\nclick 2\n",
       "standard input:2: dialog 8000: unknown key 'FOO' in command Grafon (line 1)"},
      {"no action", "Oznacz\nblah\nclick 2\n",
       "standard input:2: dialog 8006: not a dialog action: blah"},
      {"a pick that misses", line + "Powierzchnia\n50,50\n1,0\n2,0\n",
       "standard input:6: Error selecting the entity! in command Powierzchnia (line 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunCadhost({}, c.script + "REGEN\n");
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << Describe(run);
    EXPECT_NE(run.err.find("so the script stops here"), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("Command: REGEN"), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("Unknown command"), std::string::npos) << Describe(run);
  }
  // A point picked as the curve says why nothing was measured.
  const auto point = RunCadhost({}, "POINT\n5,5\nPowierzchnia\n5,5\n0,0\n9,0\nREGEN\n");
  EXPECT_EQ(point.exit_code, 1) << Describe(point);
  EXPECT_NE(point.out.find("wskazany obiekt nie jest linią, łukiem, okręgiem ani polilinią"),
            std::string::npos)
      << Describe(point);
  EXPECT_NE(point.err.find("standard input:6: command Powierzchnia (line 3) failed"),
            std::string::npos)
      << Describe(point);
}

}  // namespace
