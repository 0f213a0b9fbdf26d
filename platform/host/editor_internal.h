// Host internals of the editor: reading answers, parsing points, running
// host commands.
#ifndef RIRUDIR_PLATFORM_HOST_EDITOR_INTERNAL_H_
#define RIRUDIR_PLATFORM_HOST_EDITOR_INTERNAL_H_

#include <string>
#include <vector>

#include "platform/host/editor.h"
#include "platform/host/entities.h"

namespace zchost::detail {

// How many unreadable answers a prompt takes before it gives up.
constexpr int kMaxPromptTries = 5;
// Fails the running command because a prompt gave up after kMaxPromptTries.
void FailAnswersRefused();

enum class Answer { kText, kEnter, kEscape };
// Shows `prompt` and reads one answer (first from the words left over from
// the typed command line, then from the input source) and echoes it. The
// answer is trimmed. End of input counts as Escape.
Answer ReadAnswer(const std::string& prompt, std::string& text);
// Answers taken before the input source (the rest of a typed command line).
void SetPendingAnswers(std::vector<std::string> answers);
void ClearPendingAnswers();

// "x,y" or "x,y,z"; with `base`, "@dx,dy[,dz]" relative to it. Finite
// numbers only.
bool ParsePoint(const std::string& text, const ZcGePoint3d* base, ZcGePoint3d& point);
bool IsEscapeText(const std::string& text);

// Runs a host command with its answer tokens; RTNORM, RTERROR (message
// printed) or RTCAN. `known` is false (and nothing printed) when `name` is
// no host command.
int RunHostCommand(const std::string& name, const std::vector<std::string>& tokens, bool& known);

// The entity of model space nearest to the world point within the pick box,
// or null id.
ZcDbObjectId PickEntity(const ZcGePoint3d& world);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_EDITOR_INTERNAL_H_
