// The strict schema of every cloud class the game reads or writes. Clients cannot create
// classes or fields; class-level permissions say which operations a client may use at all,
// and the triggers in cloud/ say for which player.
//
// Sections: field helpers; permission shapes; the class table.
'use strict';

// ---- field helpers ---------------------------------------------------------------------
const S = { type: 'String' };
const N = { type: 'Number' };
const B = { type: 'Boolean' };
const D = { type: 'Date' };
const O = { type: 'Object' };
const A = { type: 'Array' };
const player = { type: 'Pointer', targetClass: 'Player' };
const device = { type: 'Pointer', targetClass: 'Device' };

// ---- permission shapes -----------------------------------------------------------------
const everyone = { '*': true };
const none = {};
const protectedFields = { '*': [] };

// Rows a client creates and reads but may change only for a player it acts for (triggers).
const ownedRows = {
  find: everyone, count: everyone, get: everyone, create: everyone,
  update: everyone, delete: everyone, addField: none, protectedFields,
};
// Analytics, error and consent rows: written once, never read back by a client.
const createOnly = {
  find: none, count: none, get: none, create: everyone,
  update: none, delete: none, addField: none, protectedFields,
};
const readOnly = {
  find: everyone, count: everyone, get: everyone, create: none,
  update: none, delete: none, addField: none, protectedFields,
};
const masterOnly = {
  find: none, count: none, get: none, create: none,
  update: none, delete: none, addField: none, protectedFields,
};

function cls(className, fields, classLevelPermissions, indexes) {
  const def = { className, fields, classLevelPermissions };
  if (indexes) def.indexes = indexes;
  return def;
}

// ---- the class table -------------------------------------------------------------------
const analytics = { playerId: player, version: N, platform: N, isPaid: B };

const definitions = [
  cls('Player', {
    maxDoneLevel: N, fbId: S, fbActive: B, isPaid: B, version: N, iOS: B, android: B,
    nickname: S, name: S, IAPs: N, extraB1: N, extraB2: N, extraB3: N, extraB4: N, extraB5: N,
    sessionsCount: N, GDPR: B, SmartDailyBonusDate: O, SmartDailyBonusIndex: N,
    allowedErrorsCollecting: B, totalAdsWatched: N, leagueId: N, hardModesCount: N,
    resetProgress: N, appleUID: S, appleActive: B,
  }, ownedRows, { fbIdIndex: { fbId: 1 }, appleUIDIndex: { appleUID: 1 } }),
  cls('Device', {
    name: S, playerId: player, uniqueId: S, adId: S, version: N, platform: S,
  }, ownedRows, { uniqueIdIndex: { uniqueId: 1 }, playerIndex: { playerId: 1 } }),
  cls('LevelData', { playerId: player, num: N, score: N, stars: N }, ownedRows,
    { playerIndex: { playerId: 1 }, numIndex: { num: 1 } }),
  cls('Friendship', { playerFbId: S, friendId: S }, {
    find: everyone, count: everyone, get: everyone, create: everyone,
    update: none, delete: none, addField: none, protectedFields,
  }),

  cls('Victories', { ...analytics, levelNum: N, levelVersion: N, scores: N, stars: N,
    bomb1: N, bomb2: N, bomb3: N, continues: N, continues2: N, mitten: N, levelMode: N },
    createOnly),
  cls('Failures', { ...analytics, levelNum: N, levelVersion: N, scores: N, stars: N,
    bomb1: N, bomb2: N, bomb3: N, continues: N, continues2: N, mitten: N, levelMode: N },
    createOnly),
  cls('IAPs', { playerId: player, version: N, platform: N, installDateTime: D, levelMode: N,
    price: N, levelNum: N, product: S, location: S, maxDoneLevel: N, counter: N }, createOnly),
  cls('GameEconomy', { ...analytics, maxDoneLevel: N, installDateTime: D, action: N,
    itemType: N, itemAmount: N, location: S, levelNum: N, levelMode: N }, createOnly),
  cls('FbUsers', { playerId: player, location: S, maxDoneLevel: N }, createOnly),
  cls('ResetProgress', { playerId: player, maxDoneLevel: N, version: N }, createOnly),
  cls('FreeBonus', { playerId: player, type: S, product: S, version: N }, createOnly),
  cls('DialogsShowing', { playerId: player, version: N, dialogName: S, dialogType: S,
    maxDoneLevel: N, platform: N }, createOnly),
  cls('AttShowing', { playerId: player, version: N, platform: N, os: S, osVersion: S },
    createOnly),
  cls('LevelUpSegmentation', { ...analytics, maxDoneLevel: N, installDateTime: D, segment: N,
    activeLevelUp: B, madeBy: S }, {
    find: none, count: none, get: none, create: everyone,
    update: everyone, delete: none, addField: none, protectedFields,
  }),
  // `maker`: the installation that made the row (kept by a trigger, never shown to clients).
  cls('Event1Board', { playerId: player, version: N, eventNum: N, scores: N, name: S, maker: S }, {
    find: everyone, count: everyone, get: everyone, create: everyone,
    update: everyone, delete: none, addField: none, protectedFields: { '*': ['maker'] },
  }),

  cls('Errors', { playerId: player, version: N, platform: N, name: S, message: S, errorId: N,
    stacktrace: S, description: S }, createOnly),
  cls('NativeCrashes', { playerId: player, version: N, platform: N, name: S, report: S,
    reason: S }, createOnly),
  cls('Consent', { type: S, playerId: player, accepted: B, acceptionDateUTC: S,
    deviceId: device }, createOnly),
  cls('AccountDeletion', { askedDeletion: B, canceledDeletion: B, deletedAccount: B,
    deviceId: device, playerId: player, version: N }, {
    find: none, count: none, get: none, create: everyone,
    update: everyone, delete: none, addField: none, protectedFields,
  }),
  cls('_Installation', { playerId: player }, {
    find: none, count: none, get: none, create: everyone,
    update: everyone, delete: none, addField: none, protectedFields,
  }),

  cls('CompetitionConfig', { eventId: N, startAt: S, endAt: S, elementType: N,
    iosMinVersion: N, androidMinVersion: N, reward: A }, readOnly),

  // The competition's scores: one row per player and iteration, written by its cloud functions.
  cls('CompetitionScore', { playerId: S, eventId: N, collected: N, league: N, group: N,
    level: N, playerName: S, facebookId: S }, masterOnly,
    { competitionPlayerIndex: { playerId: 1, eventId: 1 },
      competitionGroupIndex: { eventId: 1, league: 1, group: 1 } }),

  // Which players each installation acts for (the one it created, those it was handed).
  cls('InstallationPlayer', { installationId: S, playerId: S }, masterOnly,
    { installationPlayerIndex: { installationId: 1, playerId: 1 } }),
];

module.exports = { definitions };
