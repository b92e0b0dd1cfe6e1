/*
 * Maps command names to handlers and turns whatever a handler does into an outcome value.
 * dispatch() finds the name, parses the argument text and runs the handler inside guarded(), which
 * makes exceptions into error texts. dispatch_text() answers three reading commands with functions
 * that produce JSON text themselves, and sends the others through dispatch() before writing out
 * the reply. The table is constant; what lasts between commands is in the DesktopState passed by
 * reference.
 */
#include "host/commands.h"

#include <array>

#include "host/backup.h"
#include "host/changes.h"
#include "host/command_arguments.h"
#include "host/data_check.h"
#include "host/desktop_state.h"
#include "host/meeting_batch.h"
#include "host/meeting_reversal.h"
#include "host/record_service.h"
#include "host/safety_copies.h"
#include "host/session.h"
#include "host/snapshot.h"
#include "host/text.h"
#include "host/workspace_create.h"

namespace ferno {
namespace {

using Handler = Json (*)(const Application&, DesktopState&, const CommandArguments&);

// The snapshot's optional `scope`: absent for every record, "current" for the current cycle's.
SnapshotScope snapshot_scope(const CommandArguments& arguments) {
  // Only presence is tested, because "current" is the one accepted text; a second variant would
  // need its text compared here. A null scope is refused, not taken as absent.
  return arguments.optional_variant("scope", {"current"}) ? SnapshotScope::kCurrentCycle
                                                          : SnapshotScope::kEveryCycle;
}

// The handler is a plain function pointer, so the lambdas in the table cannot capture anything and
// get all they need as parameters. The array size must equal the number of entries: with too large
// a size, the spare entries would have an empty name and a null handler, which an empty command
// name would then match.
struct Command {
  std::string_view name;
  Handler run;
};

// Each entry takes its declared arguments, in table order, and runs the command.
const std::array<Command, 17> kCommands = {{
    {"desktop_bootstrap",
     [](const Application& app, DesktopState&, const CommandArguments&) { return desktop_bootstrap(app); }},
    {"desktop_create_workspace",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       // Read into locals first because C++ leaves the evaluation order of function arguments
       // unspecified. With all three missing, the refusal is thus sure to name organizationName.
       const std::string name = arguments.text("organizationName");
       const std::string email = arguments.text("email");
       const std::string phone = arguments.text("phone");
       return desktop_create_workspace(app, state, name, email, phone);
     }},
    {"desktop_login",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_login(app, state, arguments.text("workspaceId"));
     }},
    {"desktop_logout",
     [](const Application&, DesktopState& state, const CommandArguments&) { return desktop_logout(state); }},
    {"desktop_snapshot",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_snapshot(app, state, snapshot_scope(arguments));
     }},
    {"desktop_group_snapshot",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       const std::string workspace_id = arguments.text("workspaceId");
       // The group snapshot has just a text form here, so this path parses that text back into a
       // document; dispatch_text() skips the detour.
       return parse_json(desktop_group_snapshot_text(app, state, workspace_id, snapshot_scope(arguments)));
     }},
    {"desktop_changes_since",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       // Passed on undecoded: a version of the wrong shape is answered with a full reply, not
       // refused. Only a missing key is an error.
       return desktop_changes_since(app, state, arguments.value("version"));
     }},
    {"desktop_mutate",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_mutate(app, state, arguments.mutation_request("request"));
     }},
    {"desktop_mutate_batch",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_mutate_batch(app, state, arguments.mutation_requests("requests"));
     }},
    {"desktop_post_meeting_batch",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_post_meeting_batch(app, state, arguments.value("payload"));
     }},
    {"desktop_reverse_meeting",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       // A reference into the arguments, which dispatch() keeps alive until the handler returns.
       // Taking it first also makes a missing meeting_id the refusal reported ahead of a missing
       // reason.
       const Json& meeting_id = arguments.value("meeting_id");
       return desktop_reverse_meeting(app, state, meeting_id, arguments.text("reason"));
     }},
    {"desktop_save_backup",
     [](const Application& app, DesktopState& state, const CommandArguments&) {
       return desktop_save_backup(app, state);
     }},
    {"desktop_restore_backup",
     [](const Application& app, DesktopState& state, const CommandArguments&) {
       return desktop_restore_backup(app, state);
     }},
    {"desktop_restore_safety_copy",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       return desktop_restore_safety_copy(app, state, arguments.text("fileName"));
     }},
    {"desktop_confirm_restore",
     [](const Application& app, DesktopState& state, const CommandArguments& arguments) {
       // The token is read before the confirmation, so it is the one named when both are missing.
       // The confirmation is handed over as raw JSON, with its type unchecked at this point.
       const std::string token = arguments.text("token");
       return desktop_confirm_restore(app, state, token, arguments.value("confirm"));
     }},
    {"desktop_check_data",
     [](const Application& app, DesktopState& state, const CommandArguments&) { return desktop_check_data(app, state); }},
    {"desktop_list_safety_copies",
     [](const Application& app, DesktopState& state, const CommandArguments&) {
       return desktop_list_safety_copies(app, state);
     }},
}};

// Names match exactly. The pointer leads into the constant table, so it stays valid for the whole
// run; null means there is no such command.
const Command* find_command(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Runs `work`, which answers the reply of a successful command; any failure becomes the
// outcome's error text.
template <class Outcome, class Work>
Outcome guarded(Work&& work) {
  // Both outcome types are filled by position, so each must keep the order ok, reply, error.
  // Failure texts pass through valid_utf8 because an exception's message may quote bytes from
  // outside.
  const auto failure = [](std::string_view text) { return Outcome{false, {}, valid_utf8(text)}; };
  try {
    return Outcome{true, work(), {}};
  } catch (const CommandError& error) {
    // A CommandError is already worded for the user and goes out without a prefix. Other standard
    // exceptions get the general Swahili sentence in front, and anything else thrown gets that
    // sentence alone.
    return failure(error.what());
  } catch (const std::exception& error) {
    return failure(std::string("Hitilafu isiyotarajiwa kwenye programu: ") + error.what());
  } catch (...) {
    return failure("Hitilafu isiyotarajiwa kwenye programu.");
  }
}

}  // namespace

CommandOutcome dispatch(const Application& app, DesktopState& state, std::string_view command_name,
                        std::string_view arguments_json) {
  return guarded<CommandOutcome>([&] {
    // The name is looked up before the arguments are parsed, so an unknown command with malformed
    // arguments is reported as not found.
    const Command* command = find_command(command_name);
    if (command == nullptr) throw CommandError("command " + std::string(command_name) + " not found");
    const CommandArguments arguments = CommandArguments::parse(command_name, arguments_json);
    return command->run(app, state, arguments);
  });
}

CommandTextOutcome dispatch_text(const Application& app, DesktopState& state, std::string_view command_name,
                                 std::string_view arguments_json) {
  // These three names repeat entries of the table, which still serves them when dispatch() is
  // called directly. Each branch must read the same arguments in the same order as its table
  // entry, or the two ways in would accept or refuse different requests.
  if (command_name == "desktop_snapshot") {
    return guarded<CommandTextOutcome>([&] {
      const CommandArguments arguments = CommandArguments::parse(command_name, arguments_json);
      return desktop_snapshot_text(app, state, snapshot_scope(arguments));
    });
  }
  if (command_name == "desktop_group_snapshot") {
    return guarded<CommandTextOutcome>([&] {
      const CommandArguments arguments = CommandArguments::parse(command_name, arguments_json);
      const std::string workspace_id = arguments.text("workspaceId");
      return desktop_group_snapshot_text(app, state, workspace_id, snapshot_scope(arguments));
    });
  }
  if (command_name == "desktop_changes_since") {
    return guarded<CommandTextOutcome>([&] {
      const CommandArguments arguments = CommandArguments::parse(command_name, arguments_json);
      return desktop_changes_since_text(app, state, arguments.value("version"));
    });
  }
  CommandOutcome outcome = dispatch(app, state, command_name, arguments_json);
  // The error text was already prepared by guarded() inside dispatch(), so it is moved across
  // unchanged.
  if (!outcome.ok) return {false, {}, std::move(outcome.error)};
  return {true, json_text(outcome.reply), {}};
}

}  // namespace ferno
