#pragma once

// The store's types that the other modules pass by reference, named without their headers.
namespace store {
class Database;
struct DbError;
struct Settings;
struct UserPreferences;
} // namespace store
