/*
 * Keeps the bytes left overall and the bytes held by each address under one mutex; take() changes
 * both counts or neither, and give() reverses it.
 */
#include "server/body_budget.h"

namespace plim::server {

BodyBudget::Taken BodyBudget::take(std::size_t bytes, const std::string& address) {
    const std::lock_guard lock(mutex_);
    if (bytes > left_) {
        return Taken::NoneLeft;
    }
    const auto found = held_.find(address);
    const std::size_t held = found == held_.end() ? 0 : found->second;
    if (held + bytes > per_address_) {
        return Taken::AddressFull;
    }
    left_ -= bytes;
    held_[address] = held + bytes;
    return Taken::Yes;
}

void BodyBudget::give(std::size_t bytes, const std::string& address) {
    if (bytes == 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    left_ += bytes;
    const auto found = held_.find(address);
    if (found != held_.end() && (found->second -= bytes) == 0) {
        // Dropping an address that holds nothing keeps the map from growing with every client ever
        // seen.
        held_.erase(found);
    }
}

}  // namespace plim::server
