// Which players an installation acts for. The client sends a random installation id made once
// per install (X-Parse-Installation-Id); the server remembers, in a master-key-only class, the
// players that installation created or was handed. Positive answers are cached: rows are only
// ever added here while the server runs, and removed only together with the player.
'use strict';

const { destroyRows } = require('./removal');

const CLASS = 'InstallationPlayer';
const cache = new Map(); // installation id -> Set of player ids

function cached(installationId) {
  let set = cache.get(installationId);
  if (!set) {
    set = new Set();
    cache.set(installationId, set);
  }
  return set;
}

async function actsFor(installationId, playerId) {
  if (typeof installationId !== 'string' || installationId === '') return false;
  if (typeof playerId !== 'string' || playerId === '') return false;
  const set = cached(installationId);
  if (set.has(playerId)) return true;
  const row = await new Parse.Query(CLASS)
    .equalTo('installationId', installationId)
    .equalTo('playerId', playerId)
    .first({ useMasterKey: true });
  if (row) set.add(playerId);
  return !!row;
}

async function grant(installationId, playerId) {
  if (typeof installationId !== 'string' || installationId === '') return;
  if (typeof playerId !== 'string' || playerId === '') return;
  if (await actsFor(installationId, playerId)) return;
  const row = new Parse.Object(CLASS);
  row.set('installationId', installationId);
  row.set('playerId', playerId);
  await row.save(null, { useMasterKey: true });
  cached(installationId).add(playerId);
}

async function forgetPlayer(playerId) {
  const rows = await new Parse.Query(CLASS).equalTo('playerId', playerId)
    .limit(10000).find({ useMasterKey: true });
  await destroyRows(rows);
  for (const set of cache.values()) set.delete(playerId);
}

// The id of a pointer to a Player row, whatever form the trigger sees it in.
function pointerId(value) {
  if (!value) return null;
  if (typeof value.id === 'string') return value.id; // a Parse.Object
  if (typeof value.objectId === 'string') return value.objectId; // pointer JSON
  return null;
}

module.exports = { actsFor, grant, forgetPlayer, pointerId };
