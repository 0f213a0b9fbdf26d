#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/registry_key.h"
#include "model/persistent_model.h"
#include "model/profile_file.h"
#include "platform/host/zcad.h"
#include "plugin/commands.h"
#include "plugin/entry.h"
#include "resources/embedded.h"

namespace {

const char* const kNames[] = {"Grafon",        "Oznacz",        "Aproksymacja", "Powierzchnia",
                              "Rirudir",       "-Grafon",       "GrafonEdytuj", "-GrafonEdytuj",
                              "-Powierzchnia", "-Aproksymacja"};

// Asks the host's stack and not CommandTable, so it tells whether a registration or removal really
// took effect.
bool Known(const std::string& name) {
  ZcEdCommand* command = nullptr;
  return zcedRegCmds->lookupGlobalCmd(name.c_str(), command) == Zcad::eOk;
}

bool MenuLoaded() {
  for (const zchost::MenuGroup& group : zchost::LoadedMenuGroups()) {
    if (group.name == kMenuGroup) return true;
  }
  return false;
}

// The module attached with its own resources, a fresh drawing, a scripted
// input (each test adds its lines; the end of input answers Escape) and a
// transcript recorder. Message 2 and detach run after every test.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body but still run TearDown. The
    // transcript sink is set later, so nothing printed by this attach gets into shown_.
    ASSERT_TRUE(ModuleAttach(RirudirResourceScript(), RirudirResourceHeader()));
    zchost::NewDrawing();
    zchost::SetInputSource(&input_);
    zchost::SetTranscriptSink([this](std::string_view text) { shown_ += text; });
  }
  void TearDown() override {
    // The unload message must precede ModuleDetach: once detached, the entry point ignores
    // messages and the commands would stay registered for the next test.
    zcrxEntryPoint(ZcRx::kUnloadAppMsg, this);
    ModuleDetach();
    // The sink captures this fixture and the input source points at its member, so both are
    // dropped before the fixture is destroyed.
    zchost::SetTranscriptSink({});
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
    zcwin32::ClearRegistry();
  }

  zchost::ScriptInput input_;
  // Grows over the whole test; a test that judges one step clears it first.
  std::string shown_;
};

TEST_F(PluginTest, InitialisePrintsTheBannerAndRegistersTheTableInOrder) {
  EXPECT_EQ(zcrxEntryPoint(ZcRx::kInitAppMsg, this), ZcRx::kRetOK);
  // Compares the whole transcript, so one extra line printed during initialisation fails the test.
  EXPECT_EQ(shown_, "\nRirudir v1.1(10.04.2012)\nRirudir - grafony inżynierskie\n");

  std::vector<std::string> names;
  for (const ZcEdCommand* command : zcedRegCmds->commands()) {
    // Commands of other groups may share the stack and must not disturb the comparison.
    if (std::string(command->groupName()) != kCommandGroup) continue;
    names.push_back(command->globalName());
    EXPECT_STREQ(command->localName(), command->globalName());
    EXPECT_EQ(command->commandFlags(), ZCRX_CMD_TRANSPARENT);
  }
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  for (const CommandEntry& entry : CommandTable()) {
    ZcEdCommand* command = nullptr;
    ASSERT_EQ(zcedRegCmds->lookupCmd(entry.name, command), Zcad::eOk) << entry.name;
    // The same function address proves that the name is bound to its own body, which a comparison
    // of names alone would not show.
    EXPECT_EQ(command->functionAddr(), entry.body) << entry.name;
  }
  // Spellings that differ from the table only in case must still be found.
  for (const char* spelling : {"GRAFON", "oznacz", "aPROKSYMACJA", "powierzchnia", "RIRUDIR"}) {
    EXPECT_TRUE(Known(spelling)) << spelling;
  }
}

TEST_F(PluginTest, UnloadRemovesEveryCommandAndOtherMessagesDoNothing) {
  zcrxEntryPoint(ZcRx::kInitAppMsg, this);
  const std::size_t before = zcedRegCmds->numCommands();
  const std::string banner = shown_;
  // These messages reach the entry point's default branch, so neither the number of commands nor
  // the transcript may change.
  for (ZcRx::AppMsgCode message : {ZcRx::kNullMsg, ZcRx::kLoadDwgMsg, ZcRx::kQuitMsg}) {
    EXPECT_EQ(zcrxEntryPoint(message, this), ZcRx::kRetOK);
  }
  EXPECT_EQ(zcedRegCmds->numCommands(), before);
  EXPECT_EQ(shown_, banner);

  EXPECT_EQ(zcrxEntryPoint(ZcRx::kUnloadAppMsg, this), ZcRx::kRetOK);
  for (const char* name : kNames) EXPECT_FALSE(Known(name)) << name;
}

TEST_F(PluginTest, RefusedAttachLeavesTheModuleSilent) {
  // Without this detach, ModuleAttach would see the module as initialised and return true without
  // reading the broken script, whose BEGIN has no END.
  ModuleDetach();
  EXPECT_FALSE(ModuleAttach("IDD_BROKEN DIALOGEX 0, 0\nBEGIN\n", ""));
  EXPECT_FALSE(ModuleAttached());
  // A failed attach prints its reason, which must not be mixed with what the entry point prints.
  shown_.clear();
  EXPECT_EQ(zcrxEntryPoint(ZcRx::kInitAppMsg, this), ZcRx::kRetOK);
  EXPECT_EQ(shown_.find("Rirudir v1.1"), std::string::npos) << shown_;
  for (const char* name : kNames) EXPECT_FALSE(Known(name)) << name;
}

// An installation folder in a scratch directory with the module's menu file.
class MenuToggleTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("rirudir_plugin_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "Menu");
    std::filesystem::copy_file(std::string(RIRUDIR_SOURCE_DIR) + "/plugin/Rirudir.mnu",
                               folder_ / "Menu" / "Rirudir.mnu",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // Menu groups belong to the host and outlive the fixture; one left loaded would make the next
    // CommandRirudir unload instead of load.
    if (MenuLoaded()) zchost::ExecuteCommandLine("MENUUNLOAD Rirudir1_1");
    std::filesystem::remove_all(folder_);
    PluginTest::TearDown();
  }

  void Registry(const std::string& values) {
    std::string err;
    ASSERT_TRUE(zcwin32::LoadRegistryText(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\n" +
            values,
        "test.reg", &err))
        << err;
  }

  // The folder as the installer writes it: Windows style, backslashes.
  std::string WindowsFolder() const {
    std::string path = folder_.string();
    // For example, "/tmp/x" becomes "\tmp\x".
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(MenuToggleTest, TwoRunsLoadAndUnloadTheMenuGroup) {
  std::string escaped;
  // Registry text escapes a backslash by doubling it, so "\tmp" is written as "\\tmp".
  for (char c : WindowsFolder()) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  Registry("\"Path\"=\"" + escaped + "\"\n");
  ASSERT_FALSE(MenuLoaded());
  CommandRirudir();
  EXPECT_TRUE(MenuLoaded()) << shown_;
  CommandRirudir();
  EXPECT_FALSE(MenuLoaded()) << shown_;
  // The third run shows that unloading leaves the group loadable again.
  CommandRirudir();
  EXPECT_TRUE(MenuLoaded()) << shown_;
  EXPECT_EQ(zcwin32::OpenKeyCount(), 0);
}

TEST_F(MenuToggleTest, MissingInstallationFolderRaisesAfterItsBoxes) {
  struct Case {
    const char* registry;
    int boxes;
  };
  // The key without its "Path" value gives one error box; no key at all gives two. The second case
  // has to clear the registry, since the first one leaves its key there.
  const Case cases[] = {{"\"Other\"=\"x\"\n", 1}, {nullptr, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes);
    if (c.registry != nullptr) {
      Registry(c.registry);
    } else {
      zcwin32::ClearRegistry();
    }
    shown_.clear();
    EXPECT_THROW(CommandRirudir(), RegistryReadError);
    int boxes = 0;
    // Each search starts one character after the last hit, so every box is counted once.
    for (std::size_t at = shown_.find("Błąd podczas operacji na rejestrach");
         at != std::string::npos; at = shown_.find("Błąd podczas operacji na rejestrach", at + 1)) {
      ++boxes;
    }
    EXPECT_EQ(boxes, c.boxes) << shown_;
    // The exception must leave the command before any menu load is issued.
    EXPECT_EQ(shown_.find("MENULOAD"), std::string::npos) << shown_;
    EXPECT_FALSE(MenuLoaded());
    EXPECT_EQ(zcwin32::OpenKeyCount(), 0);
  }
}

TEST_F(PluginTest, ChartCommandCarriesThePersistentModelThroughTheDialog) {
  // The model is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  UIGraph saved;
  saved.CopyFrom(PersistentModel());
  PersistentModel().mainUnitY = 50;
  PersistentModel().drawAuxGridX = 1;
  PersistentModel().seriesPoints[2].append(ZcGePoint3d(1, 2, 3));
  PersistentModel().seriesNames.SetAt(1, "pomiar");
  // Two runs: closed by its button, then by the end of input.
  input_.Add("click 2");
  CommandGrafon();
  // Without this check the test could pass with no dialog run, because an untouched model keeps
  // its values too.
  EXPECT_EQ(input_.Remaining(), 0u) << "the dialog did not run";
  CommandGrafon();
  EXPECT_EQ(PersistentModel().mainUnitY, 50);
  EXPECT_EQ(PersistentModel().drawAuxGridX, 1);
  ASSERT_EQ(PersistentModel().seriesPoints[2].length(), 1);
  EXPECT_TRUE(PersistentModel().seriesPoints[2][0].isEqualTo(ZcGePoint3d(1, 2, 3)));
  EXPECT_EQ(PersistentModel().seriesNames[1], "pomiar");
  // No drawing object may be left open by the two runs.
  EXPECT_EQ(zchost::CheckOpenObjects().size(), 0u);
  PersistentModel().CopyFrom(saved);
}

TEST_F(PluginTest, ChartCommandCarriesTheDrawingScalesThroughTheDialog) {
  UIGraph saved;
  saved.CopyFrom(PersistentModel());
  PersistentModel().scaleX = 10;
  PersistentModel().scaleY = 0.5;
  PersistentModel().autoScaleZ = 1;
  PersistentModel().chartTextHeight = 3.5;
  input_.Add("click 2");
  CommandGrafon();
  EXPECT_EQ(input_.Remaining(), 0u) << "the dialog did not run";
  EXPECT_EQ(PersistentModel().scaleX, 10);
  EXPECT_EQ(PersistentModel().scaleY, 0.5);
  // Only the Auto switch of Z was set, so a scale still at 1 with Auto still on shows that the
  // dialog did not resolve it.
  EXPECT_EQ(PersistentModel().scaleZ, 1);
  EXPECT_EQ(PersistentModel().autoScaleZ, 1);
  EXPECT_EQ(PersistentModel().chartTextHeight, 3.5);
  PersistentModel().CopyFrom(saved);
}

TEST(InstallationFolderTest, RegistryFilePointsAtTheMenuAndTheExampleProfile) {
  std::string err;
  ASSERT_TRUE(zcwin32::LoadRegistryFile(std::string(RIRUDIR_BIN_DIR) + "/cadhost.reg", &err))
      << err;
  const std::string folder = ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Path");
  // Cleared as soon as the folder is known, so that a later failed assertion leaves no keys behind
  // for other tests.
  zcwin32::ClearRegistry();
  EXPECT_TRUE(std::filesystem::is_regular_file(zcwin32::NativePath(folder + "\\Menu\\Rirudir.mnu")))
      << folder;
  const auto example = LoadProfileFile(folder + "\\Profile\\Przyklad.swc");
  ASSERT_NE(example, nullptr) << folder;
  EXPECT_EQ(example->drawAuxGridX, 1);
  EXPECT_EQ(example->precisionY, 1);
  EXPECT_EQ(example->mainUnitX, 10.0);
}

}  // namespace
