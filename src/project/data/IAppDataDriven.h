#pragma once
// A module that keeps a record of its own inside the save record. AppData calls its modules at
// the end of its own operations, in the order it lists them; a module never flushes (the flush
// that follows belongs to AppData). The module reaches the record through appData.sharedObject
// and keeps its record in a field of AppData, so that the two always change together.
namespace project::data {

class AppData;

class IAppDataDriven {
public:
    virtual ~IAppDataDriven() = default;

    // At the end of the migration of a later launch: create the record when its key is missing.
    virtual void init(AppData& appData) = 0;
    // At the end of every write(): store the current record under its key.
    virtual void write(AppData& appData) = 0;
    // During the read of a later launch, before the per-level lists are copied.
    virtual void read(AppData& appData) = 0;
    // At the end of every clear (the first launch included): reset and store the record.
    virtual void clear(AppData& appData) = 0;
};

}  // namespace project::data
