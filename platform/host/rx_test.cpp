/*
 * Exercises the command stack and the linker through the process-wide registry, together with the
 * typed command lines that rely on them. The registry outlives each test, so the fixture removes
 * the groups the tests register; otherwise a name left behind would be a duplicate in a later
 * test. Command bodies are plain function pointers that can capture nothing, so their calls are
 * counted in a global that is reset before use.
 */
#include "platform/host/rx.h"

#include "platform/host/host_fixture.h"

namespace {

int g_calls = 0;
void CountCall() {
  ++g_calls;
}

class CommandStackTest : public HostTest {
 protected:
  // A group that was never added, or is already gone, only gives eKeyNotFound, which is ignored
  // here.
  void TearDown() override {
    zcedRegCmds->removeGroup("TESTGROUP");
    zcedRegCmds->removeGroup("OTHER");
    HostTest::TearDown();
  }
};

TEST_F(CommandStackTest, RegistryHoldsLinkerAndCommandStack) {
  EXPECT_NE(ZcRxDynamicLinker::cast(zcrxSysRegistry()->at("DynamicLinker")), nullptr);
  EXPECT_NE(ZcEdCommandStack::cast(zcrxSysRegistry()->at("ZCAD_REGISTERED_COMMANDS")), nullptr);
  EXPECT_EQ(zcrxSysRegistry()->at("NoSuchService"), nullptr);
}

TEST_F(CommandStackTest, NamesAreFoundWithoutRegardToCaseAndGoWithTheirGroup) {
  ZcEdCommandStack* stack = zcedRegCmds;
  ASSERT_EQ(stack->addCommand("TESTGROUP", "Grafon", "Wykres", ZCRX_CMD_MODAL, CountCall),
            Zcad::eOk);
  // The empty local name becomes the global one, which is why "-grafon" is expected from both
  // lookups below.
  ASSERT_EQ(stack->addCommand("TESTGROUP", "-Grafon", "", ZCRX_CMD_MODAL, CountCall), Zcad::eOk);
  ASSERT_EQ(stack->addCommand("OTHER", "Keep", "Keep", ZCRX_CMD_MODAL, CountCall), Zcad::eOk);
  // The flags say which of the two lookups should succeed. "Graf" shows that the beginning of a
  // name is not enough.
  struct {
    const char* name;
    bool global, local;
  } lookups[] = {{"GRAFON", true, false}, {"grafon", true, false}, {"wykres", false, true},
                 {"WYKRES", false, true}, {"-grafon", true, true}, {"Graf", false, false}};
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.name);
    ZcEdCommand* c = nullptr;
    EXPECT_EQ(stack->lookupGlobalCmd(l.name, c) == Zcad::eOk, l.global);
    EXPECT_EQ(stack->lookupLocalCmd(l.name, c) == Zcad::eOk, l.local);
    if (l.global || l.local) {
      ASSERT_EQ(stack->lookupCmd(l.name, c), Zcad::eOk);
      EXPECT_STREQ(c->groupName(), "TESTGROUP");
      EXPECT_EQ(c->functionAddr(), &CountCall);
    }
  }
  // The local name "x" is free, so the refusal comes from the global name alone, in another group
  // and another case.
  EXPECT_EQ(stack->addCommand("OTHER", "GRAFON", "x", 0, CountCall), Zcad::eDuplicateKey);
  EXPECT_EQ(stack->addCommand("OTHER", "bad name", "", 0, CountCall), Zcad::eInvalidInput);
  EXPECT_EQ(stack->addCommand("OTHER", "NoBody", "", 0, nullptr), Zcad::eInvalidInput);

  EXPECT_EQ(stack->removeGroup("testgroup"), Zcad::eOk);
  ZcEdCommand* c = nullptr;
  EXPECT_EQ(stack->lookupCmd("Grafon", c), Zcad::eKeyNotFound);
  EXPECT_EQ(stack->lookupCmd("Wykres", c), Zcad::eKeyNotFound);
  EXPECT_EQ(stack->lookupCmd("-Grafon", c), Zcad::eKeyNotFound);
  // "Keep" belongs to OTHER and has to survive the removal of TESTGROUP.
  EXPECT_EQ(stack->lookupCmd("keep", c), Zcad::eOk);
  EXPECT_EQ(stack->removeGroup("TESTGROUP"), Zcad::eKeyNotFound);
}

TEST_F(CommandStackTest, TypedLinesRunModuleAndHostCommands) {
  zcedRegCmds->addCommand("TESTGROUP", "Count", "Licz", ZCRX_CMD_MODAL, CountCall);
  g_calls = 0;
  EXPECT_EQ(zchost::ExecuteCommandLine("count"), zchost::CommandResult::kModule);
  // The leading underscore is stripped before the lookup, and the rest matches the local name
  // "Licz".
  EXPECT_EQ(zchost::ExecuteCommandLine("_LICZ"), zchost::CommandResult::kModule);
  EXPECT_EQ(g_calls, 2);
  EXPECT_EQ(zchost::ExecuteCommandLine("  "), zchost::CommandResult::kEmpty);
  // No registered command has this name, so the line falls through to the host's own commands.
  EXPECT_EQ(zchost::ExecuteCommandLine("regen"), zchost::CommandResult::kHost);
  EXPECT_EQ(zchost::RegenCount(), 1);
  EXPECT_EQ(zchost::ExecuteCommandLine("xyz"), zchost::CommandResult::kUnknown);
  EXPECT_NE(transcript_.find("\nCommand: count"), std::string::npos);
  EXPECT_NE(transcript_.find("Unknown command \"XYZ\".  Press F1 for help."), std::string::npos);
  EXPECT_EQ(zcedCommand(RTSTR, "Count", RTNONE), RTNORM);
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(zcedCommand(RTSTR, "NOPE", RTNONE), RTERROR);
}

// A command body that forgets to close the line it created.
void LeaveALineOpen() {
  ZcDbBlockTableRecord* ms = nullptr;
  zcdbOpenObject(ms, zcdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                 ZcDb::kForWrite);
  // Only the block record is closed below; the new line stays open for write, which is the state
  // the check has to report.
  ms->appendZcDbEntity(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0)));
  ms->close();
}

TEST_F(CommandStackTest, OpenObjectCheckCatchesAnEntityACommandLeftOpen) {
  zcedRegCmds->addCommand("TESTGROUP", "Leaky", "Leaky", ZCRX_CMD_MODAL, LeaveALineOpen);
  ASSERT_EQ(zchost::ExecuteCommandLine("LEAKY"), zchost::CommandResult::kModule);
  std::vector<zchost::OpenObject> open = zchost::CheckOpenObjects();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].className, "ZcDbLine");
  EXPECT_TRUE(open[0].forWrite);
  EXPECT_EQ(open[0].id, zchost::ModelSpaceEntities().at(0));
  zchost::ForceCloseAll();
  EXPECT_TRUE(zchost::CheckOpenObjects().empty());
}

TEST_F(CommandStackTest, MdiRegistrationNeedsALoadedModule) {
  // The address of a local variable matches no module record, so the registration is refused.
  int notAModule = 0;
  EXPECT_FALSE(zcrxRegisterAppMDIAware(&notAModule));
  EXPECT_FALSE(zcrxDynamicLinker->loadModule("/nonexistent/module.zrx"));
  EXPECT_NE(transcript_.find("Unable to load /nonexistent/module.zrx"), std::string::npos);
}

}  // namespace
