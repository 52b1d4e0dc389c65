// The league competition's cloud functions: the score update, which keeps one row per player
// and iteration (its name bounded as others will see it), puts a new player into a group of
// its league that has room and answers the group's ranking, and the progress lookup. Both act
// only for a player the calling installation acts for.
//
// One exception, for the developer's cheat panel on the loopback back end only: while the
// master-key-only configuration parameter DEV_TEST_PLAYERS is true (it is absent, so off, on a
// back end that nobody turned it on for), an update may also write an invented player
// "test<N>" into a group that holds a player the calling installation acts for.
//
// Sections: checks; the development switch; groups; ranking; functions; the iteration rows'
// order.
'use strict';

const { actsFor } = require('./access');

const CLASS = 'CompetitionScore';
const MAX_SCORE = 2000000000;
const MAX_LIMIT = 1000;
const PAGE = 1000;
const MAX_GROUP_SCAN = 100000;
const MAX_NAME = 32;

// ---- checks ----------------------------------------------------------------------------
function invalid(message) {
  return new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
}
function forbidden(message) {
  return new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}
function text(params, name, allowEmpty) {
  const v = params ? params[name] : undefined;
  if (v === undefined && allowEmpty) return '';
  if (typeof v !== 'string' || (!allowEmpty && v === '') || v.length > 256)
    throw invalid(`${name} must be a${allowEmpty ? '' : ' non-empty'} text`);
  return v;
}
function whole(params, name, min, max, fallback) {
  const v = params ? params[name] : undefined;
  if (v === undefined && fallback !== undefined) return fallback;
  if (!Number.isInteger(v) || v < min || v > max)
    throw invalid(`${name} must be a whole number from ${min} to ${max}`);
  return v;
}
// What other players see of a name: no control characters, at most MAX_NAME characters
// (whole code points, so a letter outside the basic plane is never split).
function shownName(v) {
  const clean = typeof v === 'string' ? v.replace(/\p{Cc}/gu, '') : '';
  return Array.from(clean).slice(0, MAX_NAME).join('');
}
async function requireActsFor(request, playerId) {
  if (request.master) return;
  if (!(await actsFor(request.installationId, playerId)))
    throw forbidden('not allowed for this player');
}

// ---- the development switch -------------------------------------------------------------
const DEV_TEST_PLAYERS = 'devTestPlayers';
const TEST_PLAYER = /^test[0-9]{1,3}$/;

async function devTestPlayersAllowed() {
  const config = await Parse.Config.get({ useMasterKey: true });
  return config.get(DEV_TEST_PLAYERS) === true;
}
// The group of the iteration and league that the invented player joins: one where a player the
// caller acts for already is.
async function requireCallersGroup(request, eventId, league, group) {
  const members = await new Parse.Query(CLASS).equalTo('eventId', eventId)
    .equalTo('league', league).equalTo('group', group).select('playerId')
    .limit(MAX_LIMIT + 10).find({ useMasterKey: true });
  for (const m of members) {
    if (TEST_PLAYER.test(m.get('playerId'))) continue;
    if (await actsFor(request.installationId, m.get('playerId'))) return;
  }
  throw forbidden('not allowed for this player');
}

// ---- groups ----------------------------------------------------------------------------
// The lowest group of the iteration and league with fewer than limit members; a new one
// after the highest when all are full. (Two first updates at the same instant may both take
// the last seat: a group can then hold one member more than its limit.)
async function freeGroup(eventId, league, limit) {
  const counts = new Map();
  for (let skip = 0; skip < MAX_GROUP_SCAN; skip += PAGE) {
    const rows = await new Parse.Query(CLASS).equalTo('eventId', eventId)
      .equalTo('league', league).greaterThanOrEqualTo('group', 1).select('group')
      .ascending('objectId').skip(skip).limit(PAGE).find({ useMasterKey: true });
    for (const r of rows) counts.set(r.get('group'), (counts.get(r.get('group')) || 0) + 1);
    if (rows.length < PAGE) break;
  }
  const groups = [...counts.keys()].sort((a, b) => a - b);
  for (const g of groups) if (counts.get(g) < limit) return g;
  return groups.length === 0 ? 1 : groups[groups.length - 1] + 1;
}

// ---- ranking ---------------------------------------------------------------------------
function rankRows(rows) {
  const sorted = rows.slice().sort((a, b) => {
    const byScore = b.get('collected') - a.get('collected');
    if (byScore !== 0) return byScore;
    return b.updatedAt.getTime() - a.updatedAt.getTime();
  });
  return sorted.map((r, i) => ({
    playerId: r.get('playerId'),
    playerName: shownName(r.get('playerName')),
    facebookId: r.get('facebookId') || '',
    collected: r.get('collected'),
    league: r.get('league'),
    group: r.get('group'),
    index: i + 1,
    updatedAt: { __type: 'Date', iso: r.updatedAt.toISOString() },
  }));
}

// ---- functions -------------------------------------------------------------------------
Parse.Cloud.define('competitionUpdate', async request => {
  const p = request.params || {};
  const playerId = text(p, 'playerId');
  const eventId = whole(p, 'eventId', 0, MAX_SCORE);
  const collected = whole(p, 'collected', 0, MAX_SCORE);
  const league = whole(p, 'league', 1, 6, 1);
  const limit = whole(p, 'limit', 1, MAX_LIMIT, MAX_LIMIT);
  const level = whole(p, 'level', 0, MAX_SCORE, 0);
  const playerName = shownName(text(p, 'playerName', true));
  const facebookId = text(p, 'facebookId', true);
  let joinGroup = null;
  if (!request.master && TEST_PLAYER.test(playerId) && await devTestPlayersAllowed()) {
    joinGroup = whole(p, 'group', 1, MAX_SCORE);
    await requireCallersGroup(request, eventId, league, joinGroup);
  } else {
    await requireActsFor(request, playerId);
  }

  let row = await new Parse.Query(CLASS).equalTo('playerId', playerId)
    .equalTo('eventId', eventId).first({ useMasterKey: true });
  if (!row) {
    row = new Parse.Object(CLASS);
    row.set('playerId', playerId);
    row.set('eventId', eventId);
    row.set('league', league);
    row.set('collected', 0);
    row.set('group', -1);
    row.set('level', level);
  }
  // Updates in flight may arrive out of order: the higher score stands.
  row.set('collected', Math.max(row.get('collected') || 0, collected));
  row.set('playerName', playerName);
  row.set('facebookId', facebookId);
  if (joinGroup !== null) {
    row.set('league', league);
    row.set('group', joinGroup);
  } else if (!(row.get('group') >= 1)) {
    row.set('group', await freeGroup(eventId, row.get('league'), limit));
  }
  await row.save(null, { useMasterKey: true });

  const rows = await new Parse.Query(CLASS).equalTo('eventId', eventId)
    .equalTo('league', row.get('league')).equalTo('group', row.get('group'))
    .limit(MAX_LIMIT + 10).find({ useMasterKey: true });
  return rankRows(rows);
});

Parse.Cloud.define('competitionFindPlayerProgress', async request => {
  const p = request.params || {};
  const playerId = text(p, 'playerId');
  const eventId = whole(p, 'eventId', 0, MAX_SCORE);
  await requireActsFor(request, playerId);
  const row = await new Parse.Query(CLASS).equalTo('playerId', playerId)
    .equalTo('eventId', eventId).first({ useMasterKey: true });
  if (row) return { collected: row.get('collected'), league: Math.max(1, row.get('league') || 1) };
  // Not joined yet: the league the player's row keeps between iterations.
  const player = await new Parse.Query('Player').get(playerId, { useMasterKey: true })
    .catch(() => null);
  const kept = player ? player.get('leagueId') : undefined;
  return { collected: 0, league: Number.isInteger(kept) && kept >= 1 ? kept : 1 };
});

// ---- the iteration rows' order ---------------------------------------------------------
// The client reads the default page of rows: the newest iterations first, so the current one
// is always on it.
Parse.Cloud.beforeFind('CompetitionConfig', request => {
  const order = request.query.toJSON().order;
  if (!order) request.query.descending('startAt');
});

module.exports = { CLASS };
