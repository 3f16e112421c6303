#pragma once
// How the shell learns which model libraries the configuration folder holds.
// The definition readers answer it; until they are linked into the program
// the query answers "no models". Start-up installs the readers' query with
// g_fSetFirstModelQuery.

#include <functional>
#include <string>

// The identifier (model name) of the first model library found in folder, "" when none.
using FirstModelQuery = std::function<std::string(const std::string& folder)>;

// Installs the query (an empty function restores "no models").
void g_fSetFirstModelQuery(FirstModelQuery query);
std::string g_fQueryFirstModel(const std::string& folder);
