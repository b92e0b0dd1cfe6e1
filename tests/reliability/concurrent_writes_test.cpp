// Two connections of this process writing to one workspace at the same time, as the desktop
// window and a second program would: every write waits for the other's lock and is kept.

#include "concurrent_writer.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

class ConcurrentWrites : public HostTest {};

TEST_F(ConcurrentWrites, WritesThatReadFirstWaitForTheLockInsteadOfFailing) {
  const std::string workspace_id = create_group().at("workspaceId");
  DesktopState second_state;
  ASSERT_TRUE(dispatch(app_, second_state, "desktop_login", json_text({{"workspaceId", workspace_id}})).ok);
  const auto caller = [this](DesktopState& state) -> CommandCaller {
    return [this, &state](std::string_view command, const Json& arguments) {
      return dispatch(app_, state, command, json_text(arguments));
    };
  };
  Connection workspace = open_workspace_db(workspace_id);
  expect_two_writers_kept_everything(caller(state_), caller(second_state), workspace);
}

}  // namespace
}  // namespace ferno::testing
