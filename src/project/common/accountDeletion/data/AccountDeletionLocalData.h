#pragma once
// A pending account-deletion request kept on the device (key "accountDeletionLocalData"; null
// while the player never asked).
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "project/util/objectMapper/MapperType.h"

namespace project::common::accountDeletion::data {

class AccountDeletionLocalData {
public:
    static constexpr const char* CLASS_NAME = "AccountDeletionLocalData";
    static void describe(util::objectMapper::ModelDescriptor<AccountDeletionLocalData>& d) {
        using C = AccountDeletionLocalData;
        d.accessor("requestTimestamp", &C::requestTimestamp, &C::setRequestTimestamp);
        d.accessor("parseObjectId", &C::parseObjectId, &C::setParseObjectId);
    }

    // Milliseconds by the server clock; NaN while no request is pending.
    double requestTimestamp() const { return _requestTimestamp; }
    void setRequestTimestamp(double v) { _requestTimestamp = v; }
    const std::string& parseObjectId() const { return _parseObjectId; }
    void setParseObjectId(const std::string& v) { _parseObjectId = v; }

    nlohmann::json toObject() const {
        return {{"requestTimestamp", _requestTimestamp}, {"parseObjectId", _parseObjectId}};
    }

private:
    double _requestTimestamp = std::numeric_limits<double>::quiet_NaN();
    std::string _parseObjectId;
};

}  // namespace project::common::accountDeletion::data
