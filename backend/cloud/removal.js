// Removals that race other removals. The client sends a player's removals without awaiting one
// another (the cheat's "clear data": the level rows, the device, the player), so a row one
// removal found may be gone by the time it destroys it. A row already gone is what the removal
// wanted; any other failure still fails it.
'use strict';

function gone(e) {
  return !!e && e.code === Parse.Error.OBJECT_NOT_FOUND;
}

async function destroyRows(rows) {
  if (rows.length === 0) return;
  try {
    await Parse.Object.destroyAll(rows, { useMasterKey: true });
  } catch (e) {
    if (e && e.code === Parse.Error.AGGREGATE_ERROR && Array.isArray(e.errors) && e.errors.every(gone))
      return;
    throw e;
  }
}

async function destroyRow(row) {
  try {
    await row.destroy({ useMasterKey: true });
  } catch (e) {
    if (!gone(e)) throw e;
  }
}

module.exports = { destroyRows, destroyRow };
