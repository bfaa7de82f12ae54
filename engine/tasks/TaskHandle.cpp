/*
 * Gives each TaskState a lower-case name; a value outside the enum falls past the switch to
 * "unknown".
 */
#include "engine/tasks/TaskHandle.h"

namespace engine {

std::string_view TaskStateName(TaskState state) {
  switch (state) {
    case TaskState::Running: return "running";
    case TaskState::Succeeded: return "succeeded";
    case TaskState::Failed: return "failed";
    case TaskState::Aborted: return "aborted";
  }
  return "unknown";
}

}  // namespace engine
