#pragma once
// The global registry "ferno-global.sqlite3": the installation id and the list of workspaces.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "host/sqlite.h"

namespace ferno {

struct WorkspaceSummary {
  std::string id;
  std::string name;
  std::string created_at;
};

struct WorkspaceRegistration {
  std::string id;
  std::string name;
  std::string database_file;
  std::string created_at;
};

// Opens the registry with its settings applied and its tables present. Throws CommandError:
// the app_dir texts, "Rejesta haijafunguka: {db}" or "Rejesta haijaandaliwa: {db}".
Connection global_db(const Application& app);

// The installation id, made and stored on first use. Throws the database text alone.
std::string install_id(Connection& registry);

// Every registered workspace, oldest first.
std::vector<WorkspaceSummary> list_workspaces(Connection& registry);

// The answer when a workspace is not (or no longer) in the registry.
inline constexpr std::string_view kUnregisteredWorkspaceText = "Kikundi hakijapatikana kwenye kompyuta hii.";

// The stored file name of a workspace, or nothing when it is not registered.
std::optional<std::string> workspace_database_file(Connection& registry, const std::string& workspace_id);

// The registered name of a workspace, or nothing when it is not registered.
std::optional<std::string> workspace_name(Connection& registry, const std::string& workspace_id);

void register_workspace(Connection& registry, const WorkspaceRegistration& workspace);

}  // namespace ferno
