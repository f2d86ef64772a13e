/*
 * Hands out references that share one gate with the client, and cuts them all off by clearing the
 * gate's pointer back to it.
 */
#include "db/Database.h"

namespace engine::db {

std::string_view DbStatusName(DbStatus status) {
    switch (status) {
        case DbStatus::Available:
            return "Available";
        case DbStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DbStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DbStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

Database::Database() : gate_(std::make_shared<db_detail::DbGate>()) {
    gate_->database = this;
}

Database::~Database() {
    CloseGate();
}

// Taking the mutex waits for a reference call still running on this object. Closing twice just
// stores null again, so derived and base destructors may both do it.
void Database::CloseGate() {
    std::lock_guard lock(gate_->mutex);
    gate_->database = nullptr;
}

DbReference Database::RootReference() const {
    return DbReference(gate_, DbPath());
}

DbReference Database::GetReference(std::string_view path) const {
    return RootReference().Child(path);
}

}  // namespace engine::db
