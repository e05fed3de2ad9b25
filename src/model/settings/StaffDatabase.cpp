/*
 * Keeps the process's one staff database behind a shared pointer; the getter lends a raw pointer
 * without ownership.
 */
#include "settings/StaffDatabase.h"

#include <utility>

namespace {

std::shared_ptr<StaffDatabase>& Installed() {
    static std::shared_ptr<StaffDatabase> database;
    return database;
}

} // namespace

void SetStaffDatabase(std::shared_ptr<StaffDatabase> database) {
    Installed() = std::move(database);
}

StaffDatabase* GetStaffDatabase() {
    return Installed().get();
}
