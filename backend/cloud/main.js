// Cloud code of the local back end: the access rules (rows belong to their player) and the
// cloud functions the game calls.
//
// Sections: parameter checks; access triggers; lookups; removals; time and region.
'use strict';

const { actsFor, grant, forgetPlayer, pointerId } = require('./access');
const { destroyRows, destroyRow } = require('./removal');
const social = require('../social');
require('./competition');
require('./levelUp');

// Classes "removeClassEntries" may empty, in the order a complete erase removes them. Never
// "_User", "_Installation", "_Session", "Player" or "CompetitionConfig".
const COMPLETE_DELETION_CLASSES = [
  'DecorationEvent', 'AdsRewards', 'BoostersPurchased', 'Collectibles', 'Consent', 'Device',
  'DialogsShowing', 'Errors', 'Event1Board', 'Failures', 'FbUsers', 'FreeBonus', 'GameEconomy',
  'GlobalBoard', 'IAPs', 'Invites', 'LevelData', 'NativeCrashes', 'ResetProgress', 'Victories',
  'abTestsSegmentations',
];
const MAX_IDS = 5000;
const PAGE = 1000;

// ---- parameter checks ------------------------------------------------------------------
function invalid(message) {
  return new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
}
function forbidden(message) {
  return new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}
function text(params, name) {
  const v = params ? params[name] : undefined;
  if (typeof v !== 'string' || v === '' || v.length > 256)
    throw invalid(`${name} must be a non-empty text`);
  return v;
}
function texts(params, name) {
  const v = params ? params[name] : undefined;
  if (!Array.isArray(v) || v.length > MAX_IDS || v.some(x => typeof x !== 'string' || x.length > 256))
    throw invalid(`${name} must be a list of at most ${MAX_IDS} texts`);
  return v;
}
function playerPointer(id) {
  return { __type: 'Pointer', className: 'Player', objectId: id };
}
async function requireActsFor(request, playerId) {
  if (request.master) return;
  if (!(await actsFor(request.installationId, playerId)))
    throw forbidden('not allowed for this player');
}

// ---- access triggers -------------------------------------------------------------------
// Rows of a player's own classes: the caller must act for the row's player, before and after.
async function checkOwnedWrite(request) {
  if (request.master) return;
  const before = request.original ? pointerId(request.original.get('playerId')) : null;
  const after = pointerId(request.object.get('playerId'));
  if (request.original && !(await actsFor(request.installationId, before)))
    throw forbidden('not allowed for this player');
  if (!request.original && !after)
    throw forbidden('a row needs its player');
  if (after && after !== before && !(await actsFor(request.installationId, after)))
    throw forbidden('not allowed for this player');
}
async function checkOwnedDelete(request) {
  if (request.master) return;
  if (!(await actsFor(request.installationId, pointerId(request.object.get('playerId')))))
    throw forbidden('not allowed for this player');
}
for (const className of ['Device', 'LevelData', 'AccountDeletion']) {
  Parse.Cloud.beforeSave(className, checkOwnedWrite);
  Parse.Cloud.beforeDelete(className, checkOwnedDelete);
}
// Score rows that may be made before the player is known: a row with a player is changed only
// by an installation acting for that player, a row without one only by the installation that
// made it.
const PLAYER_OR_MAKER_CLASSES = ['Event1Board'];
async function checkPlayerOrMakerWrite(request) {
  if (request.master) return;
  const after = pointerId(request.object.get('playerId'));
  if (!request.original) {
    if (after && !(await actsFor(request.installationId, after)))
      throw forbidden('not allowed for this player');
    if (typeof request.installationId !== 'string' || request.installationId === '')
      throw forbidden('an installation id is needed');
    request.object.set('maker', request.installationId);
    return;
  }
  // The caller's copy of the row lacks the protected maker: read it as stored.
  const stored = await new Parse.Query(request.object.className)
    .get(request.object.id, { useMasterKey: true });
  const maker = stored.get('maker');
  const before = pointerId(stored.get('playerId'));
  if (before) {
    if (!(await actsFor(request.installationId, before)))
      throw forbidden('not allowed for this player');
  } else if (typeof maker !== 'string' || maker !== request.installationId) {
    throw forbidden('not allowed for this row');
  }
  if (after && after !== before && !(await actsFor(request.installationId, after)))
    throw forbidden('not allowed for this player');
  if (typeof maker === 'string') request.object.set('maker', maker);
  else request.object.unset('maker');
}
for (const className of PLAYER_OR_MAKER_CLASSES)
  Parse.Cloud.beforeSave(className, checkPlayerOrMakerWrite);

Parse.Cloud.beforeSave(Parse.Installation, async request => {
  if (request.master) return;
  const after = pointerId(request.object.get('playerId'));
  if (after && !(await actsFor(request.installationId, after)))
    throw forbidden('not allowed for this player');
});

Parse.Cloud.beforeSave('Player', async request => {
  if (request.master) return;
  // A Facebook id goes on a row only from an installation that has shown a confirmed token
  // for it; otherwise the write goes through without it.
  const fbId = request.object.get('fbId');
  if (typeof fbId === 'string' && fbId !== '' && request.object.dirty('fbId') &&
      !social.isVerified(request.installationId, fbId)) {
    request.object.set('fbId', '');
    request.object.set('fbActive', false);
  }
  if (!request.original) return;
  await requireActsFor(request, request.object.id);
});
Parse.Cloud.afterSave('Player', async request => {
  if (!request.master && !request.original)
    await grant(request.installationId, request.object.id);
});
Parse.Cloud.beforeDelete('Player', async request => {
  await requireActsFor(request, request.object.id);
});
// A client finds a Player row by its id only: no scans of other players.
Parse.Cloud.beforeFind('Player', request => {
  if (request.master) return;
  const where = request.query.toJSON().where || {};
  const keys = Object.keys(where);
  if (request.count || keys.length !== 1 || keys[0] !== 'objectId' ||
      typeof where.objectId !== 'string')
    throw forbidden('Player rows are found by objectId only');
});

// ---- lookups ---------------------------------------------------------------------------
Parse.Cloud.define('isDeviceIFAinDB', async request => {
  const uniqueId = text(request.params, 'uniqueId');
  const rows = await new Parse.Query('Device').equalTo('uniqueId', uniqueId)
    .ascending('createdAt').limit(100).find({ useMasterKey: true });
  // The install that finds its device again may act for that device's player.
  for (const row of rows) {
    const id = pointerId(row.get('playerId'));
    if (id) await grant(request.installationId, id);
  }
  return rows;
});

async function devicesOfPlayers(playerQuery) {
  const players = await playerQuery.select('objectId').limit(PAGE).find({ useMasterKey: true });
  if (players.length === 0) return [];
  return new Parse.Query('Device')
    .containedIn('playerId', players.map(p => playerPointer(p.id)))
    .ascending('createdAt').limit(PAGE).find({ useMasterKey: true });
}

// The social lookups hand a player over only to an installation whose session token the
// sign-in service confirms for that id; the installation then acts for the player.
function verifiedFbId(request) {
  const token = request.params ? request.params.sessionToken : undefined;
  const id = social.verify(token);
  if (id !== null) social.markVerified(request.installationId, id);
  return id;
}

Parse.Cloud.define('getDeviceCountLinkedToFb', async request => {
  const fbId = text(request.params, 'fbId');
  if (!request.master && verifiedFbId(request) !== fbId) return [];
  const players = await new Parse.Query('Player').equalTo('fbId', fbId).select('objectId')
    .limit(PAGE).find({ useMasterKey: true });
  for (const p of players) await grant(request.installationId, p.id);
  return devicesOfPlayers(new Parse.Query('Player').equalTo('fbId', fbId));
});

Parse.Cloud.define('getDeviceCountLinkedToAppleUserId', async request => {
  const userId = text(request.params, 'userId');
  return devicesOfPlayers(new Parse.Query('Player').equalTo('appleUID', userId));
});

Parse.Cloud.define('findPlayersByFbIds', async request => {
  const fbIds = texts(request.params, 'fbIds');
  if (fbIds.length === 0) return [];
  // With a session token (the connect flow's own id) only a confirmed token finds anything.
  let verified = null;
  if (request.params.sessionToken !== undefined && !request.master) {
    verified = verifiedFbId(request);
    if (verified === null) return [];
  }
  const rows = await new Parse.Query('Player').containedIn('fbId', fbIds)
    .select('objectId', 'fbId', 'maxDoneLevel', 'nickname', 'name')
    .ascending('createdAt').limit(MAX_IDS * 2).find({ useMasterKey: true });
  if (verified !== null)
    for (const row of rows) if (row.get('fbId') === verified) await grant(request.installationId, row.id);
  return rows;
});

Parse.Cloud.define('findPlayersByAppleUIDs', async request => {
  const ids = texts(request.params, 'appleUIDs');
  if (ids.length === 0) return [];
  return new Parse.Query('Player').containedIn('appleUID', ids).select('objectId')
    .ascending('createdAt').limit(MAX_IDS * 2).find({ useMasterKey: true });
});

// ---- removals --------------------------------------------------------------------------
Parse.Cloud.define('removePlayer', async request => {
  const playerId = text(request.params, 'playerId');
  const newId = text(request.params, 'newId');
  await requireActsFor(request, playerId);
  if (newId !== playerId) {
    await requireActsFor(request, newId);
    // The old player's devices now play as the new one.
    for (;;) {
      const devices = await new Parse.Query('Device')
        .equalTo('playerId', playerPointer(playerId)).limit(PAGE).find({ useMasterKey: true });
      if (devices.length === 0) break;
      for (const d of devices) d.set('playerId', playerPointer(newId));
      await Parse.Object.saveAll(devices, { useMasterKey: true });
    }
  }
  const row = await new Parse.Query('Player').get(playerId, { useMasterKey: true })
    .catch(() => null);
  // The player erasing itself: the account goes whole, with every row that points at it.
  if (newId === playerId) await eraseRowsOf(playerId, row ? row.get('fbId') : null);
  if (row) await destroyRow(row);
  await forgetPlayer(playerId);
  return true;
});

// Destroys the rows a query finds, a page at a time, until none is left.
async function destroyEvery(makeQuery) {
  for (;;) {
    const rows = await makeQuery().limit(PAGE).find({ useMasterKey: true });
    if (rows.length === 0) return;
    await destroyRows(rows);
  }
}

// Every row of every class that points at the player, and the friendships of its Facebook id.
// The "AccountDeletion" rows stay: they record that the account was deleted. An installation
// belongs to the device, so it only loses its pointer.
async function eraseRowsOf(playerId, fbId) {
  const pointer = playerPointer(playerId);
  const schemas = await Parse.Schema.all({ useMasterKey: true });
  for (const schema of schemas) {
    const className = schema.className;
    if (className === 'Player' || className === 'AccountDeletion') continue;
    const fields = Object.keys(schema.fields || {}).filter(name => {
      const f = schema.fields[name];
      return f && f.type === 'Pointer' && f.targetClass === 'Player';
    });
    for (const field of fields) {
      if (className === '_Installation') {
        for (;;) {
          const rows = await new Parse.Query(className).equalTo(field, pointer).limit(PAGE)
            .find({ useMasterKey: true });
          if (rows.length === 0) break;
          for (const r of rows) r.unset(field);
          await Parse.Object.saveAll(rows, { useMasterKey: true });
        }
        continue;
      }
      if (className.startsWith('_')) continue;
      await destroyEvery(() => new Parse.Query(className).equalTo(field, pointer));
    }
  }
  if (typeof fbId === 'string' && fbId !== '') {
    await destroyEvery(() => Parse.Query.or(
      new Parse.Query('Friendship').equalTo('playerFbId', fbId),
      new Parse.Query('Friendship').equalTo('friendId', fbId)));
  }
}

// The cloud side of a cleared progress in one call: the player's level rows go, and the row
// shows no level done. The client sends it until it has succeeded once.
Parse.Cloud.define('applyProgressReset', async request => {
  const playerId = text(request.params, 'playerId');
  await requireActsFor(request, playerId);
  await destroyEvery(() => new Parse.Query('LevelData').equalTo('playerId', playerPointer(playerId)));
  const row = await new Parse.Query('Player').get(playerId, { useMasterKey: true })
    .catch(() => null);
  if (!row) return { reset: false };
  row.set('maxDoneLevel', 0);
  row.set('hardModesCount', 0);
  row.increment('resetProgress', 1);
  await row.save(null, { useMasterKey: true });
  return { reset: true };
});

Parse.Cloud.define('removeDevice', async request => {
  const deviceId = text(request.params, 'deviceId');
  const row = await new Parse.Query('Device').get(deviceId, { useMasterKey: true })
    .catch(() => null);
  if (!row) return true;
  await requireActsFor(request, pointerId(row.get('playerId')));
  await destroyRow(row);
  return true;
});

async function tableExists(className) {
  try {
    await new Parse.Schema(className).get({ useMasterKey: true });
    return true;
  } catch (e) {
    return false;
  }
}

Parse.Cloud.define('removeClassEntries', async request => {
  const className = text(request.params, 'className');
  const playerId = text(request.params, 'playerId');
  const limit = request.params.limit;
  if (!Number.isInteger(limit) || limit < 0) throw invalid('limit must be a whole number >= 0');
  if (!COMPLETE_DELETION_CLASSES.includes(className)) throw forbidden('class not removable');
  await requireActsFor(request, playerId);
  if (!(await tableExists(className))) return { found: 0 };
  let found = 0;
  for (;;) {
    const want = limit === 0 ? PAGE : Math.min(PAGE, limit - found);
    if (want <= 0) break;
    const rows = await new Parse.Query(className).equalTo('playerId', playerPointer(playerId))
      .limit(want).find({ useMasterKey: true });
    if (rows.length === 0) break;
    await destroyRows(rows);
    found += rows.length;
  }
  return { found };
});

// ---- time and region -------------------------------------------------------------------
Parse.Cloud.define('timestamp', () => Date.now());

// Whether the caller is inside the GDPR region; a master-key-only configuration parameter
// (false unless set) stands in for a geo lookup.
Parse.Cloud.define('isGDPR', async () => {
  const config = await Parse.Config.get({ useMasterKey: true });
  return config.get('isGDPR') === true;
});

module.exports = { COMPLETE_DELETION_CLASSES };
