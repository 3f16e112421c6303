#pragma once
// How the shell learns which model libraries the configuration folder holds:
// the definition readers list them. Tests may install a query of their own.

#include <functional>
#include <string>

// The identifier (model name) of the first model library found in folder, "" when none.
using FirstModelQuery = std::function<std::string(const std::string& folder)>;

// Installs a query (an empty function restores the readers' listing).
void g_fSetFirstModelQuery(FirstModelQuery query);
std::string g_fQueryFirstModel(const std::string& folder);
