#pragma once
// The cloud record writer, as far as the save store, the error capture and the error-collection
// question reach it: error reports (cloud classes "Errors" and "NativeCrashes") and the update
// of the player's row. The other cloud records, and the REST client they share, arrive with the
// cloud subsystem; until then the rows are posted here directly to the back end's REST
// address, with the application id setting.
//
// Sections: the instance; error reports (rows, the player's choice, held reports); the player's
// row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/error/ErrorRecord.h"

namespace project::cloud {

class ParseDB {
public:
    static constexpr std::int32_t PLATFORM = 2;
    static constexpr const char* ERRORS_CLASS = "Errors";
    static constexpr const char* NATIVE_CRASHES_CLASS = "NativeCrashes";
    static constexpr const char* PLAYER_CLASS = "Player";

    // The single writer, made on first use.
    static ParseDB& instance();
    // Throws the instance away (tests); held reports go with it.
    static void resetInstance();

    // ---- error reports ------------------------------------------------------------------
    using SuccessCallback = std::function<void()>;
    // Receives the report in the waiting queue's form.
    using FailCallback = std::function<void(const error::ErrorRecord&)>;

    // Sends one error report, or holds it while the player has not decided about error
    // collection (asking the question), or drops it when the player declined (no callback).
    // After a post: onSuccess on a 2xx reply with a body; onFail on anything else.
    void saveErrorData(std::int32_t version, const std::string& message,
                       const std::string& description = "",
                       std::int32_t id = error::ErrorRecord::NO_ID, const std::string& name = "",
                       const std::string& stacktrace = "", SuccessCallback onSuccess = {},
                       FailCallback onFail = {}, bool showBugDialog = true);

    // The row of a report: "NativeCrashes" for the message "NATIVE_CRASH", else "Errors".
    struct Row {
        std::string className;
        nlohmann::json fields;
    };
    static Row buildErrorRow(std::int32_t version, const std::string& message,
                             const std::string& description, std::int32_t id,
                             const std::string& name, const std::string& stacktrace);
    // A pointer to the player's row, or null when the player has none yet.
    static nlohmann::json playerPointer();

    std::size_t heldReportCount() const { return _held.size(); }

    // ---- the player's row ---------------------------------------------------------------
    // PUT of the given keys to the player's row; nothing while the player has no row.
    void updatePlayer(const nlohmann::json& keys);

private:
    ParseDB() = default;
    struct Held {
        std::int32_t version;
        std::string message, description;
        std::int32_t id;
        std::string name, stacktrace;
    };
    void post(const Row& row, std::function<void(bool ok)> done);
    void onPlayerDecided();

    std::vector<Held> _held;
    bool _restoreRegistered = false;
};

}  // namespace project::cloud
